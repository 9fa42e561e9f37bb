// A scratch directory that a test works in: made current for the test and
// removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qp6test {

// Gives each test a fresh, empty current directory, so that the relative names passed to write and
// read stay inside it.
class InScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qp6-scratch-XXXXXX").string();
        // mkdtemp puts the real name in place of the XXXXXX inside pattern itself, so the path can
        // be taken from pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // The old directory becomes current first, so that the process does not stand in the
        // directory being removed.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir_;

  private:
    std::filesystem::path old_;
};

}  // namespace qp6test
