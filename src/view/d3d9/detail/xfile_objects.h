// The X-file reader's object tree: the parser (xfile_parser.cpp) builds it from the tokens and
// the mesh collector (xfile_mesh.cpp) reads the meshes out of it. Parts of ParseXFileMesh
// (xfile_reader.h); nothing outside the reader uses them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "view/d3d9/detail/xfile_tokens.h"
#include "view/d3d9/xfile_reader.h"

namespace quorb::d3d9::xfile {

inline constexpr std::size_t kMaxXObjects = 1 << 16;

// A data object as the file gives it: its values in order (numbers and strings apart), the
// objects inside it and the names it refers to.
struct XObject {
  std::string type;
  std::string name;
  std::vector<double> numbers;
  std::vector<std::string> strings;
  std::vector<std::string> references;
  std::vector<XObject> children;
};

// The top-level data objects of the file; templates are read past.
bool ParseXObjects(Tokenizer* tokens, Failure* failure, std::vector<XObject>* objects);

// Every Mesh of the file, at the top level or inside Frames, merged into *out; a file without
// one fails with kNoMesh.
bool CollectXMeshes(const std::vector<XObject>& objects, Failure* failure, XMeshData* out);

}  // namespace quorb::d3d9::xfile
