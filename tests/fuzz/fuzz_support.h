// What the fuzz targets share: a folder of their own for those that read files by name, and the
// check of a ruby page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Works in a folder of the fuzz target's own for as long as it lives. The fuzzer's own paths may be
// relative, so the folder is left again after each input.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
  int previous_;
};

void write_input_file(const char* name, std::string_view bytes);

// Aborts unless the page is UTF-8 without control characters other than line feeds and tabs.
void check_page_text(std::string_view page);
