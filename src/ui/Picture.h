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
  TPicture() = default;
  TPicture(const TPicture& other) { Assign(other); }
  TPicture& operator=(const TPicture& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic) { FGraphic = std::move(graphic); }
  // Copies the other picture's graphic.
  void Assign(const TPicture& other);
  void Clear() { FGraphic.reset(); }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // A graphic of at least 1 x 1.
  bool Assigned() const { return FGraphic && !FGraphic->Empty(); }

  // Each returns false and leaves the picture empty when the data cannot be read or decoded.
  bool LoadFromBytes(const std::vector<uint8_t>& data);
  bool LoadFromFile(const std::wstring& fileName);
  bool LoadFromResource(const std::wstring& name, const std::wstring& type);

 private:
  std::unique_ptr<TGraphic> FGraphic;
};
