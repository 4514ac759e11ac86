/*
 * Takes one device through its life on a temporary folder: without a name, named, ended, begun
 * again, and given a path that cannot be opened. The file is read back between calls, so the
 * checks see what has reached the disk. A second, separate test looks up classes by name after
 * registration.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/temp_dir.h"
#include "framework/kadex_classes.h"
#include "render/qt/render_qt_classes.h"
#include "render/qt/text_file_device.h"

namespace ruxa {
namespace {

TEST(TextFileDevice, WritesTheListingLineByLineInCp1250) {
    testing::TempDir dir;
    std::string path = dir.file("vypis.txt");
    TTextFileDevice device;
    EXPECT_EQ(device.Page, nullptr);
    EXPECT_EQ(device.Projection, nullptr);
    // Never named: writing is ignored, drawing runs are input/output errors.
    device.Write("lost");
    device.WriteLn("lost");
    EXPECT_THROW(device.BeginDraw(), EInOutError);
    EXPECT_THROW(device.EndDraw(), EInOutError);

    EXPECT_TRUE(device.SetPropertyAsString("FileName", path));
    EXPECT_EQ(device.GetFileName(), path);
    // Write adds no line end: a, b and c share one line, which WriteLn closes with CR LF.
    device.Write("a");
    device.Write("b");
    device.WriteLn("c");
    device.WriteLn("Porost č. 12");
    // Each write is flushed at once.
    EXPECT_EQ(testing::slurp(path), "abc\r\nPorost \xE8. 12\r\n");
    device.EndDraw();
    EXPECT_EQ(device.GetFileName(), "");
    EXPECT_THROW(device.EndDraw(), EInOutError);
    device.Write("after the end");
    EXPECT_EQ(testing::slurp(path), "abc\r\nPorost \xE8. 12\r\n");

    // A new run empties the file.
    device.BeginDraw();
    // BeginDraw got no new name, yet reopened the same path, although GetFileName was empty after
    // EndDraw.
    device.WriteLn("druhý běh");
    device.EndDraw();
    EXPECT_EQ(testing::slurp(path), "druh\xFD b\xECh\r\n");

    EXPECT_THROW(device.SetFileName(dir.file("no/such/folder/x.txt")), EInOutError);
    EXPECT_EQ(device.GetFileName(), "");
}

TEST(TextFileDevice, IsRegistered) {
    registerRenderQtClasses();
    EXPECT_TRUE(FindKadexClass("TTextFileDevice"));
    EXPECT_TRUE(FindKadexClass("TUniversalInterpret"));
    EXPECT_TRUE(FindKadexClass("TInterpretScript"));
}

} // namespace
} // namespace ruxa
