// Test fixture: one generated data folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/datagen/generated_data.h"

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = datagen_test::generateIntoTempFolder();
    ASSERT_FALSE(folder.empty()) << "zentrivo-datagen failed";
  }
  void TearDown() override {
    // A failed assertion in SetUp skips the test body but not TearDown, which then finds folder
    // empty and has nothing to remove.
    if (!folder.empty()) datagen_test::removeFolder(folder);
  }
  std::string path(const std::string& file) const { return folder + "/" + file; }

  std::string folder;
};
