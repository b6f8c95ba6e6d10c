// A picture holds one graphic (bitmap, PNG, JPEG or GIF) or none, and loads it from a file,
// from a resource of the program or from bytes, by the data's signature.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/ModuleResource.h"
#include "ui/Graphic.h"

class TPicture {
 public:
  // A copy shares the graphic: once in a picture a graphic is never changed, only replaced.
  const TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic) { FGraphic = std::move(graphic); }
  void Assign(const TPicture& other) { FGraphic = other.FGraphic; }
  void Clear() { FGraphic.reset(); }
  // The same graphic, or neither has one: a copy equals its source; the same file loaded twice
  // does not (a look that holds it is then taken as changed and repainted once more).
  bool operator==(const TPicture& other) const { return FGraphic == other.FGraphic; }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // A graphic of at least 1 x 1.
  bool Assigned() const { return FGraphic && !FGraphic->Empty(); }

  // Each returns false and leaves the picture empty when the data cannot be read or decoded.
  bool LoadFromBytes(const std::vector<uint8_t>& data);
  bool LoadFromFile(const std::wstring& fileName);
  bool LoadFromResource(const std::wstring& name, const std::wstring& type);

 private:
  std::shared_ptr<const TGraphic> FGraphic;
};
