// The catalogue's working copy: where it lives, when it is copied from the package, how it is removed.
#include "catalogue/sqlite_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <optional>

#include "catalogue_files.h"

namespace {

namespace fs = std::filesystem;

using SQLiteUtilTest = CatalogueTest;

TEST_F(SQLiteUtilTest, TheConnectionStringNamesTheWorkingCopy) {
    WriteBytes(Package(), "package");
    EXPECT_EQ(SQLiteUtil::GetConnectionString("puzzles.db"), "URI=file:" + WorkingCopy().string());
    EXPECT_EQ(ReadBytes(WorkingCopy()), "package");
}

TEST_F(SQLiteUtilTest, ThePackageIsCopiedOnlyWhenThereIsNoWorkingCopy) {
    WriteBytes(Package(), "first");
    std::string error;
    EXPECT_EQ(SQLiteUtil::CheckDataFile("puzzles.db", &error), WorkingCopy().string());
    WriteBytes(Package(), "second");
    EXPECT_EQ(SQLiteUtil::CheckDataFile("puzzles.db", &error), WorkingCopy().string());
    EXPECT_EQ(ReadBytes(WorkingCopy()), "first");
    EXPECT_EQ(error, "");
    std::vector<fs::path> files(fs::directory_iterator(WorkingCopy().parent_path()), {});
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<fs::path>{WorkingCopy(), SQLiteUtil::GetDigestPath("puzzles.db")}));  // nothing else there
}

TEST_F(SQLiteUtilTest, APackageBehindAFileAddressIsCopiedAndOtherAddressesAreAReadError) {
    const fs::path spaced = Root() / "my assets";
    WriteBytes(spaced / "puzzles.db", "package");
    const struct {
        std::string folder;
        const char* error;  // "" when the copy is made
    } cases[] = {
        {"file://" + Root().string() + "/my%20assets", ""},
        {"file://localhost" + spaced.string() + "/", ""},
        {"jar:file://" + Root().string() + "/game.apk!/assets", "cannot be read: only file:// locations can be read here"},
        {"https://example.com/assets", "cannot be read: only file:// locations can be read here"},
        {"file://" + Root().string() + "/elsewhere", "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        engine::SetAssetsFolder(c.folder);
        fs::remove_all(Root() / "data");
        std::string error;
        EXPECT_EQ(SQLiteUtil::CheckDataFile("puzzles.db", &error), WorkingCopy().string());
        if (*c.error) {
            EXPECT_EQ(error, "the packaged file " + SQLiteUtil::GetPackagedLocation("puzzles.db") + " " + c.error);
            EXPECT_FALSE(fs::exists(WorkingCopy()));
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(ReadBytes(WorkingCopy()), "package");
        }
    }
}

TEST_F(SQLiteUtilTest, AMissingPackageLeavesNoWorkingCopyAndIsLoggedWhenNotAskedFor) {
    EXPECT_EQ(SQLiteUtil::GetConnectionString("puzzles.db"), "URI=file:" + WorkingCopy().string());
    EXPECT_FALSE(fs::exists(WorkingCopy()));
    EXPECT_EQ(errors, std::vector<std::string>{"SQLiteUtil.CheckDataFile - no working copy of puzzles.db: the "
                                               "packaged file " +
                                               Package().string() + " does not exist"});
}

TEST_F(SQLiteUtilTest, DeleteDataFileLogsBeforeAndAfterTheDeletion) {
    WriteBytes(WorkingCopy(), "old");
    SQLiteUtil::DeleteDataFile("puzzles.db");
    EXPECT_FALSE(fs::exists(WorkingCopy()));
    EXPECT_EQ(infos, (std::vector<std::string>{"SQLiteUtil.DeleteDataFile - before delete: puzzles.db",
                                               "SQLiteUtil.DeleteDataFile - after delete: puzzles.db"}));
    infos.clear();
    SQLiteUtil::DeleteDataFile("puzzles.db");  // nothing to delete
    EXPECT_EQ(infos, std::vector<std::string>{"SQLiteUtil.DeleteDataFile - before delete: puzzles.db"});
    EXPECT_TRUE(errors.empty());
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, DefaultsComeFromTheEnvironmentAndTheProgramsFolder) {
    engine::SetAssetsFolder("");
    engine::SetDataFolder("");
    {
        const ScopedEnvironment assets("MAKIJAM_ASSETS", "/opt/makijam/assets");
        EXPECT_EQ(engine::AssetsFolder(), "/opt/makijam/assets");
    }
    {
        const ScopedEnvironment assets("MAKIJAM_ASSETS", nullptr);
        EXPECT_EQ(engine::AssetsFolder(), (fs::read_symlink("/proc/self/exe").parent_path() / "assets").string());
    }
    const ScopedEnvironment home("HOME", "/home/player");
    const struct {
        const char* xdg;
        fs::path data;
    } cases[] = {
        {"/xdg/data", "/xdg/data/makijam"},
        {"relative/ignored", "/home/player/.local/share/makijam"},
        {nullptr, "/home/player/.local/share/makijam"},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::DataFolder(), c.data) << (c.xdg ? c.xdg : "unset");
    }
}

TEST(Folders, TheOwnersChoiceWinsUntilCleared) {
    const ScopedEnvironment assets("MAKIJAM_ASSETS", "/from/environment");
    engine::SetAssetsFolder("/chosen/assets");
    engine::SetDataFolder("/chosen/data");
    EXPECT_EQ(engine::AssetsFolder(), "/chosen/assets");
    EXPECT_EQ(engine::DataFolder(), "/chosen/data");
    engine::SetAssetsFolder("");
    engine::SetDataFolder("");
    EXPECT_EQ(engine::AssetsFolder(), "/from/environment");
    EXPECT_NE(engine::DataFolder(), "/chosen/data");
}

}  // namespace
