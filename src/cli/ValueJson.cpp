#include "ValueJson.h"

#include "platform/TextConvert.h"

void WriteValueData(TJsonWriter& json, const TRegValue& value) {
  uint32_t number = 0;
  if (value.Type == RegType::Dword && DecodeRegDword(value.Data, number)) {
    json.Number(number);
  } else {
    json.String(ValueText(value));
  }
}

void WriteValueMembers(TJsonWriter& json, const TRegistryPatch& patch,
                       std::span<const TValueView> views) {
  json.Key("hive").String(patch.Hive() == rhLocalMachine ? "HKLM" : "HKCU");
  json.Key("key").String(patch.KeyPath());
  json.Key("name").String(patch.ValueName());
  if (const auto* number = dynamic_cast<const TRegistryPatchInteger*>(&patch)) {
    json.Key("type").String("REG_DWORD");
    json.Key("default").Number(number->DefaultValue());
    json.Key("patched").Number(number->PatchedValue());
  } else if (const auto* text = dynamic_cast<const TRegistryPatchString*>(&patch)) {
    json.Key("type").String("REG_SZ");
    json.Key("default").String(text->DefaultValue());
    json.Key("patched").String(text->PatchedValue());
  }
  json.Key("views").BeginArray();
  for (const TValueView& view : views) {
    json.BeginObject();
    json.Key("view").String(view.Reading.View == RegAccess::Wow64_32Key ? "32-bit" : "64-bit");
    json.Key("present").Bool(view.Reading.Value.has_value());
    if (view.Reading.Value) {
      json.Key("data");
      WriteValueData(json, *view.Reading.Value);
    }
    json.Key("state").String(ViewWord(view));
    if (!view.Error.empty()) json.Key("error").String(view.Error);
    json.EndObject();
  }
  json.EndArray();
}
