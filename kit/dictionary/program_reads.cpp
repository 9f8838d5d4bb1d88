// The program's readers on the kit's files.
#include "dictionary/program_reads.h"

#include "dictionary/dictionary_file.h"
#include "system/files.h"

namespace kit {

// Turns a file's bytes into the program's own structures. load_dictionary_file takes them from
// read_file through tarnavelo::load_dictionary, read_text_reported hands them to
// tarnavelo::read_text, and index_of builds a lookup from the chars of a dictionary already
// loaded. A read or load that fails is reported along the way and comes back as an empty optional
// or a null pointer.
bool names_program_dictionary(std::string_view path) { return has_ending(path, ".dat"); }

std::optional<LoadedDictionary> load_dictionary_file(const std::string& path, Report& report) {
  std::optional<std::string> bytes = read_file(path, report);
  if (!bytes)
    return std::nullopt;
  auto loaded = tarnavelo::load_dictionary(*bytes, path);
  if (!loaded) {
    report_load_failure(loaded.failure(), path, *bytes, report);
    return std::nullopt;
  }
  // The bytes are moved only now, because the failure branch above still needs them for its
  // report.
  return LoadedDictionary{std::move(*bytes), std::move(*loaded)};
}

std::unique_ptr<tarnavelo::CharacterIndex> index_of(const tarnavelo::Dictionary& dictionary) {
  auto index = std::make_unique<tarnavelo::CharacterIndex>();
  index->build(dictionary.chars);
  return index;
}

std::unique_ptr<tarnavelo::TextGrid> read_text_reported(std::string_view bytes,
                                                        const std::string& shown, Report& report) {
  auto text = tarnavelo::read_text(bytes, shown);
  if (text)
    return std::move(*text);
  report.error({shown}, "tarnavelo cannot read the text; it would end abnormally with \"" +
                            text.failure().message + "\"");
  return nullptr;
}

} // namespace kit
