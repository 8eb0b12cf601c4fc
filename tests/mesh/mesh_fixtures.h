// Small AML fixtures and trace helpers shared by the mesh tests.
#pragma once

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/aml_writer.h"
#include "mesh/memory_input_stream.h"
#include "mesh/mesh_set.h"

namespace mesh_fixtures {

// One triangle over three positions, normals (0, 0, 1), layout 1, 3, 2.
inline mesh::AmlMesh triangle() {
  mesh::AmlMesh m;
  for (int k = 0; k < 3; ++k) {
    int p = m.addPosition(float(k), float(k * 2), -1.0f);
    m.addVertex(p, {0, 0, 1}, {0.5f * k, 0.25f});
  }
  m.addTriangle(0, 1, 2);
  return m;
}

// Lines of a text, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Compares trace lines with expected ones in which <name> stands for an address:
// the first use of a name binds it, every later use must show the same address;
// <null> is the zero address. Names need not differ (freed blocks are reused).
// Returns "" on a match, otherwise the first difference.
inline std::string matchTrace(const std::vector<std::string>& expected,
                              const std::vector<std::string>& got) {
  static const std::regex placeholder("<([A-Za-z0-9_]+)>");
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  std::map<std::string, std::string> bound;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i >= got.size()) return "line " + std::to_string(i) + " missing: " + expected[i];
    std::string pattern;
    std::vector<std::string> names;
    size_t last = 0;
    const std::string& line = expected[i];
    for (auto it = std::sregex_iterator(line.begin(), line.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
      pattern += std::regex_replace(line.substr(last, it->position() - last), special, R"(\$&)");
      std::string name = (*it)[1];
      pattern += name == "null" ? "(0x0{8})" : "(0x[0-9a-f]{8,16})";
      names.push_back(name);
      last = it->position() + it->length();
    }
    pattern += std::regex_replace(line.substr(last), special, R"(\$&)");
    std::smatch match;
    if (!std::regex_match(got[i], match, std::regex(pattern))) {
      return "line " + std::to_string(i) + ": got \"" + got[i] + "\", expected \"" + line + "\"";
    }
    for (size_t n = 0; n < names.size(); ++n) {
      auto [at, fresh] = bound.emplace(names[n], match[n + 1].str());
      if (!fresh && at->second != match[n + 1].str()) {
        return "line " + std::to_string(i) + ": <" + names[n] + "> was " + at->second + ", now " +
               match[n + 1].str();
      }
    }
  }
  return "";
}

// Runs the checked reader over bytes, with the trace collected into `trace`.
inline mesh::AmlResult loadBytes(mesh::MeshSet& set, const std::vector<uint8_t>& bytes,
                                 std::string* trace = nullptr, const char* name = "fixture.AML") {
  mesh::MemoryInputStream stream(bytes.data(), bytes.size(), name);
  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = trace ? open_memstream(&buffer, &length) : nullptr;
  mesh::AmlResult result = set.load(stream, out);
  if (out) {
    std::fclose(out);
    *trace = std::string(buffer, length);
    free(buffer);
  }
  return result;
}

}  // namespace mesh_fixtures
