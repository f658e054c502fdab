// A worksheet embeds DejaVu Sans: where fontconfig has no such font, the
// program says so instead of laying the pages out in whatever font it falls
// back to (with only Liberation it was a monospace one).
#include "wspolne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The same command runs twice and just the folder fontconfig may search differs: with Liberation
// alone the worksheet must be refused, with DejaVu it must be written. The second row is the
// control, proving that the refusal comes from the missing font and not from the substitute
// configuration.
TEST(CzcionkaArkusza, BezDejaVuSansArkuszaNieMaIJestJedenWiersz)
{
    const fs::path rozszerzenia = fs::path(PROGRAM).parent_path() / "trojkaty-rysunki";
    if (!fs::exists(rozszerzenia))
        GTEST_SKIP() << "built without cairo and pango: arkusz is not there";
    const struct {
        const char* folder_czcionek;
        bool jest_dejavu;
    } przypadki[] = {
        {"/usr/share/fonts/truetype/liberation", false},
        {"/usr/share/fonts/truetype/dejavu", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.folder_czcionek);
        // GTEST_SKIP returns from the whole test, so a missing Liberation folder also drops the
        // DejaVu row that follows it.
        if (!fs::is_directory(p.folder_czcionek))
            GTEST_SKIP() << p.folder_czcionek << " missing (fonts-liberation, fonts-dejavu-core)";
        const wspolne::Folder folder;
        folder.skopiuj_katalog();
        // This configuration names one font directory and includes no other file, so fonts
        // installed elsewhere stay out of sight. The cache goes into the test's folder for the
        // same reason: each pass starts with its own.
        wspolne::zapisz(folder.sciezka() / "fonts.conf",
                        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>"
                            + std::string(p.folder_czcionek) + "</dir><cachedir>" + folder.sciezka().string()
                            + "/pamiec</cachedir></fontconfig>\n");
        const wspolne::Przebieg w =
            wspolne::wykonaj({"env", "FONTCONFIG_FILE=" + (folder.sciezka() / "fonts.conf").string(), PROGRAM, "arkusz",
                              "-o", "arkusz.pdf"},
                             folder.sciezka());
        if (p.jest_dejavu) {
            EXPECT_EQ(w.kod, 0) << w.bledy;
            EXPECT_TRUE(fs::exists(folder.sciezka() / "arkusz.pdf"));
            continue;
        }
        EXPECT_EQ(w.kod, 1);
        EXPECT_EQ(w.wyjscie, "");
        // Compared as a prefix, since the text breaks off after "Liberation": which member of that
        // family fontconfig offers may differ between machines.
        EXPECT_EQ(w.bledy.rfind("Brak czcionki DejaVu Sans, ktora arkusz osadza w PDF (pakiet fonts-dejavu-core); "
                                "fontconfig podalby zamiast niej \"Liberation",
                                0),
                  0u)
            << w.bledy;
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        EXPECT_FALSE(fs::exists(folder.sciezka() / "arkusz.pdf"));
    }
}

}  // namespace
