// Start-up with a damaged menu, accelerator or DatFile resource: a clear error box and an
// orderly end, never a crash. This test program carries no resources of the program; it supplies
// them itself, through resource entries whose data each case replaces before starting it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "headless_host.h"
#include "platform/resources.h"
#include "program_session.h"
#include "state/program_objects.h"
#include "view/d3d9/xfile_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using quorb::testing::ProgramSession;

Bytes ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes Concatenate(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The menu (type 4, RT_MENU), the DatFile and the accelerator (type 9, RT_ACCELERATOR) entries
// of this program; a case points them at its own bytes, or gives one another id so that it is
// not found.
quorb::platform::ResourceEntry g_entries[3] = {
    {nullptr, 4, nullptr, 101, nullptr, 0},
    {"DatFile", 0, nullptr, 106, nullptr, 0},
    {nullptr, 9, nullptr, 101, nullptr, 0},
};
Bytes g_menuBytes;
Bytes g_datFileBytes;
Bytes g_acceleratorBytes;

void Supply(quorb::platform::ResourceEntry& entry, Bytes& storage, const Bytes& bytes,
            unsigned id) {
  static const quorb::platform::ResourceTableRegistration registration(g_entries, 3);
  storage = bytes;
  storage.push_back(0);  // resource data is followed by one zero byte
  entry.id = id;
  entry.data = storage.data();
  entry.size = bytes.size();
}

void SupplyMenu(const Bytes& bytes, bool present = true) {
  Supply(g_entries[0], g_menuBytes, bytes, present ? 101 : 9101);
}

void SupplyDatFile(const Bytes& bytes, bool present = true) {
  Supply(g_entries[1], g_datFileBytes, bytes, present ? 106 : 9106);
}

void SupplyAccelerators(const Bytes& bytes, bool present = true) {
  Supply(g_entries[2], g_acceleratorBytes, bytes, present ? 101 : 9101);
}

// The cases of the other resources start with the program's own accelerators.
const bool g_goodAccelerators =
    (SupplyAccelerators(ReadFile(QUORB_MAIN_ACCELERATORS_RESOURCE)), true);

// An X file whose mesh promises four vertices and gives three, in the compressed binary form.
Bytes MeshWithWrongCounts() {
  const std::string text =
      "xof 0303txt 0032\n"
      "Mesh {\n"
      "  4;\n"
      "  0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;;\n"
      "  1;\n"
      "  3; 0, 1, 2;;\n"
      "}\n";
  const Bytes plain(text.begin(), text.end());
  return quorb::d3d9::CompressXFile(plain);
}

// The real arrow mesh with its first deflate block overwritten: the "CK" block starts 26 bytes
// in (16 header bytes, the 4-byte total size, two 2-byte block sizes and the signature).
Bytes MeshWithBadDeflate() {
  Bytes mesh = ReadFile(QUORB_ARROW_MESH);
  EXPECT_GT(mesh.size(), 64u);
  EXPECT_EQ(mesh[24], 'C');
  EXPECT_EQ(mesh[25], 'K');
  for (std::size_t i = 26; i < 60 && i < mesh.size(); ++i) mesh[i] = 0xFF;
  return mesh;
}

struct DamageCase {
  const char* name;
  std::function<Bytes()> datFile;
  bool present;
  const char* box;
};

void ExpectStartupBox(const char* box) {
  ProgramSession program;
  EXPECT_FALSE(program.Start());
  const auto boxes = quorb::script::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error, Ending Program");
  EXPECT_EQ(boxes[0].text, box);
  EXPECT_NE(program.Errors().find(box), std::string::npos) << program.Errors();
}

TEST(BadResources, AMissingOrUnreadableMenuEndsStartUpWithAClearBox) {
  SupplyDatFile(Concatenate(ReadFile(QUORB_TEMPLATE_BITMAP), ReadFile(QUORB_ARROW_MESH)));
  const std::string unterminated = "POPUP \"File\"\nBEGIN\n  MENUITEM \"Exit\", 40011\n";
  const Bytes menu = ReadFile(QUORB_MAIN_MENU_RESOURCE);
  ASSERT_FALSE(menu.empty());
  {
    SCOPED_TRACE("missing");
    SupplyMenu(menu, false);
    ExpectStartupBox("Cannot Load Menu Resource");
  }
  {
    SCOPED_TRACE("unterminated popup");
    SupplyMenu(Bytes(unterminated.begin(), unterminated.end()));
    ExpectStartupBox("Cannot Load Menu Resource");
  }
  {
    SCOPED_TRACE("cut in the middle");
    SupplyMenu(Bytes(menu.begin(), menu.begin() + static_cast<std::ptrdiff_t>(menu.size() / 2)));
    ExpectStartupBox("Cannot Load Menu Resource");
  }
}

TEST(BadResources, AMissingOrUnreadableAcceleratorTableEndsStartUpWithAClearBox) {
  ASSERT_TRUE(g_goodAccelerators);
  SupplyMenu(ReadFile(QUORB_MAIN_MENU_RESOURCE));
  SupplyDatFile(Concatenate(ReadFile(QUORB_TEMPLATE_BITMAP), ReadFile(QUORB_ARROW_MESH)));
  const Bytes table = ReadFile(QUORB_MAIN_ACCELERATORS_RESOURCE);
  ASSERT_FALSE(table.empty());
  const std::string lowerCase = "BEGIN\n  \"o\", 40018, VIRTKEY, CONTROL\nEND\n";
  {
    SCOPED_TRACE("missing");
    SupplyAccelerators(table, false);
    ExpectStartupBox("Cannot Load Accelerator Resource");
  }
  {
    SCOPED_TRACE("a key it does not know");
    SupplyAccelerators(Bytes(lowerCase.begin(), lowerCase.end()));
    ExpectStartupBox("Cannot Load Accelerator Resource");
  }
  {
    SCOPED_TRACE("cut in the middle");
    SupplyAccelerators(
        Bytes(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(table.size() / 2)));
    ExpectStartupBox("Cannot Load Accelerator Resource");
  }
  SupplyAccelerators(table);
}

TEST(BadResources, EachDamageOfTheDatFileEndsStartUpWithAClearBox) {
  SupplyMenu(ReadFile(QUORB_MAIN_MENU_RESOURCE));
  const Bytes bitmap = ReadFile(QUORB_TEMPLATE_BITMAP);
  const Bytes mesh = ReadFile(QUORB_ARROW_MESH);
  ASSERT_EQ(bitmap.size(), 18542u);
  ASSERT_GT(mesh.size(), 16u);
  const DamageCase cases[] = {
      {"missing", [&] { return Concatenate(bitmap, mesh); }, false,
       "Cannot Load DatFile Resource: the resource is missing"},
      {"truncated bitmap file header", [&] { return Bytes(bitmap.begin(), bitmap.begin() + 9); },
       true, "Cannot Load DatFile Resource: the bitmap file header is truncated"},
      {"truncated bitmap info header", [&] { return Bytes(bitmap.begin(), bitmap.begin() + 40); },
       true, "Cannot Load DatFile Resource: the bitmap info header is truncated"},
      {"not a bitmap",
       [&] {
         Bytes b = Concatenate(bitmap, mesh);
         b[0] = 'P';
         return b;
       },
       true, "Cannot Load DatFile Resource: the data does not start with a bitmap"},
      {"picture of another size",
       [&] {
         Bytes b = Concatenate(bitmap, mesh);
         b[18] = 100;
         return b;
       },
       true,
       "Cannot Load DatFile Resource: the bitmap is not a 148 x 118 picture of 8 bits per pixel"},
      {"truncated pixels", [&] { return Bytes(bitmap.begin(), bitmap.begin() + 5000); }, true,
       "Cannot Load DatFile Resource: the bitmap pixels are truncated"},
      {"no mesh", [&] { return bitmap; }, true,
       "Cannot Load DatFile Resource: the arrow mesh is missing after the bitmap"},
      {"mesh with wrong counts", [&] { return Concatenate(bitmap, MeshWithWrongCounts()); }, true,
       "Cannot Load Arrow Mesh"},
      {"mesh with a bad deflate stream", [&] { return Concatenate(bitmap, MeshWithBadDeflate()); },
       true, "Cannot Load Arrow Mesh"},
      {"truncated mesh",
       [&] { return Concatenate(bitmap, Bytes(mesh.begin(), mesh.begin() + 40)); }, true,
       "Cannot Load Arrow Mesh"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    SupplyDatFile(c.datFile(), c.present);
    ExpectStartupBox(c.box);
  }
}

// The same entry with good data starts the program, so the cases above fail for their damage.
TEST(BadResources, GoodDataThroughTheSameEntriesStarts) {
  SupplyMenu(ReadFile(QUORB_MAIN_MENU_RESOURCE));
  SupplyDatFile(Concatenate(ReadFile(QUORB_TEMPLATE_BITMAP), ReadFile(QUORB_ARROW_MESH)));
  ProgramSession program;
  ASSERT_TRUE(program.Start()) << program.Errors();
  EXPECT_NE(quorb::g_arrowMesh, nullptr);
  ASSERT_NE(quorb::g_templateHeader, nullptr);
  EXPECT_EQ(quorb::g_templateHeader->bmiHeader.biWidth, 148);
  // The picture is a writable copy: changing it leaves the resource as it was.
  quorb::g_templatePixels[0] = 0x55;
  EXPECT_NE(g_datFileBytes[1078], 0x55);
  program.Run("wait-ready");
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

}  // namespace
