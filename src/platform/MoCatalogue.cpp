#include "MoCatalogue.h"

#include "platform/TextConvert.h"

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr size_t kHeaderSize = 28;

class TMoReader {
 public:
  explicit TMoReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

  bool ReadMagic() {
    if (FBytes.size() < kHeaderSize) return false;
    FBigEndian = false;
    const uint32_t magic = Word(0);
    if (magic == kMagic) return true;
    if (magic != kMagicSwapped) return false;
    FBigEndian = true;
    return true;
  }

  uint32_t Word(size_t at) const {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
      const uint32_t byte = FBytes[at + (FBigEndian ? i : 3 - i)];
      value = value << 8 | byte;
    }
    return value;
  }

  // The n-th text of the table at tableOffset; nullopt when it lies outside the data or lacks
  // its terminating NUL.
  std::optional<std::string_view> Text(uint32_t tableOffset, uint32_t n) const {
    const uint64_t entry = uint64_t{tableOffset} + uint64_t{n} * 8;
    if (entry + 8 > FBytes.size()) return std::nullopt;
    const uint64_t length = Word(entry), offset = Word(entry + 4);
    if (offset + length >= FBytes.size() || FBytes[offset + length] != 0) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(FBytes.data() + offset), length);
  }

 private:
  std::span<const uint8_t> FBytes;
  bool FBigEndian = false;
};

// A plural entry holds its forms one after the other, each ended by a NUL.
std::vector<std::wstring> Forms(std::string_view text) {
  std::vector<std::wstring> forms;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\0', start);
    forms.push_back(
        FromUtf8(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return forms;
    start = end + 1;
  }
}

}  // namespace

std::optional<Translation::TCatalogue> ParseMoCatalogue(std::span<const uint8_t> bytes,
                                                        std::string_view language) {
  TMoReader reader(bytes);
  if (!reader.ReadMagic()) return std::nullopt;
  // Major revisions other than 0 change the layout.
  if (reader.Word(4) >> 16 != 0) return std::nullopt;
  const uint32_t count = reader.Word(8), originals = reader.Word(12),
                 translations = reader.Word(16);
  Translation::TCatalogue catalogue;
  catalogue.Language = std::string(language);
  for (uint32_t i = 0; i < count; ++i) {
    const auto original = reader.Text(originals, i);
    const auto translated = reader.Text(translations, i);
    if (!original || !translated) return std::nullopt;
    if (original->empty()) continue;
    // The key of a plural entry is its singular.
    const std::string_view singular = original->substr(0, original->find('\0'));
    catalogue.Texts[FromUtf8(singular)] = Forms(*translated);
  }
  return catalogue;
}
