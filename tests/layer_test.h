// A fixture that runs the record layer in-process, in a fresh folder of its own, with the end of
// the run caught as an exception instead of ending the test program.
#pragma once

#include "records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using Ended = records::CaughtEnd;

class LayerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  static void write_file(const std::string& name, const std::string& bytes);
  static std::string read_file(const std::string& name);
  // Line feeds as the files that the layer writes store them.
  static std::string crlf(const std::string& text);

  template <class Action> Ended expect_end(Action action) {
    if (std::optional<Ended> ended = records::run_catching_end(action))
      return *ended;
    ADD_FAILURE() << "the run went on";
    return {};
  }

private:
  std::filesystem::path previous_folder_;
  std::filesystem::path folder_;
};
