# The translations: resources/translations/LANG.po, compiled with msgfmt into LANG.mo in
# OUTPUT_DIR. Sets MO_FILES to the compiled files and, in RC_LINES, one resource line per
# language (the upper-cased language names the resource, of type MO).
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)

function(stillmark_compile_translations output_dir mo_files rc_lines)
  file(GLOB po_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/translations/*.po")
  set(outputs "")
  set(lines "")
  foreach(po IN LISTS po_files)
    get_filename_component(language "${po}" NAME_WE)
    set(mo "${output_dir}/${language}.mo")
    add_custom_command(OUTPUT "${mo}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
      COMMAND ${MSGFMT_PROGRAM} --check-format --check-header -o "${mo}" "${po}"
      DEPENDS "${po}"
      COMMENT "Compiling the ${language} translation"
      VERBATIM)
    list(APPEND outputs "${mo}")
    string(TOUPPER "${language}" name)
    string(APPEND lines "${name} MO \"${mo}\"\n")
  endforeach()
  set(${mo_files} "${outputs}" PARENT_SCOPE)
  set(${rc_lines} "${lines}" PARENT_SCOPE)
endfunction()
