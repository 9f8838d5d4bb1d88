// What the fuzz targets share that read files by name: a folder of their own.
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
