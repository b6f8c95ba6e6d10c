#include "shell/model/AboutText.h"

#include "platform/Translation.h"

using Translation::_;

std::vector<std::wstring> AboutText() {
  return {
      _(L"WHAT STILLMARK DOES"),
      _(L"Windows 10 and 11 and some Microsoft applications come with features that collect data "
        L"about "
        L"the machine and the way it is used, and most of them are switched on. Stillmark calls "
        L"them probes. It reads the state of every probe it knows, shows them in one list coloured "
        L"by state, switches them off all at once or one by one, and switches them back on when "
        L"you ask."),
      L"",
      _(L"WHAT IT CHANGES, AND WHERE"),
      _(L"A registry probe is a group of policy and setting values under HKEY_LOCAL_MACHINE and "
        L"HKEY_CURRENT_USER; Stillmark writes them in both the 32-bit and the 64-bit view of the "
        L"registry. A task probe is a scheduled task of the Task Scheduler, which Stillmark "
        L"disables. A service probe is a Windows service, whose start type Stillmark sets to "
        L"disabled. That is why it runs as administrator: these settings belong to the whole "
        L"machine."),
      _(L"Some policies are heeded only by some editions of Windows (Pro, Enterprise, Education) "
        L"or from a given version; when this PC will not heed one, the tip of its row says why. "
        L"Switching off Recall's snapshots deletes the snapshots saved, and removing Recall "
        L"deletes its files: going back restores the setting, not what was deleted."),
      _(L"Stillmark keeps two settings of its own, in this registry key:"),
      L"HKEY_CURRENT_USER\\SOFTWARE\\Corvane\\Stillmark",
      _(L"Before it changes anything on the machine, it writes down what it is about to change and "
        L"what was there before, in its change journal (usually the folder "
        L"C:\\ProgramData\\Stillmark\\Journal, which only administrators can write). It sends "
        L"nothing anywhere and reads no configuration file; its "
        L"typeface stays in memory."),
      L"",
      _(L"HOW TO GO BACK"),
      _(L"\"Unfix All\" in the probes view puts every probe back the way that leaves its feature "
        L"on: the registry values, the tasks and the services' start types. A single probe goes "
        L"back when you tick its box again. \"Undo Last Changes\" in the menu puts back exactly "
        L"what was there before Stillmark's last change, from its journal: a value it created is "
        L"removed again, and one that someone else has changed since is left alone. Before "
        L"changing anything you can also make a System Restore point from the menu (\"Create "
        L"Restore Point\"); Windows' System Restore then takes the whole machine back to that "
        L"moment."),
      L"",
      _(L"LICENCES"),
      _(L"The terms under which Stillmark itself may be used and shared are published on the "
        L"project's home page."),
      _(L"Stillmark's windows are drawn in the Open Sans typeface, which the program carries "
        L"inside itself, unchanged. Open Sans is digitized data copyright (c) 2010-2011 Google "
        L"Corporation, licensed under the Apache License, Version 2.0 "
        L"(http://www.apache.org/licenses/LICENSE-2.0)."),
  };
}
