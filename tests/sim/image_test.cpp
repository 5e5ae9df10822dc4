#include "image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace pabx_sim {
namespace {

TEST(Models, MemoryMapOfEachModel) {
    struct Case {
        Model model;
        const char* name;
        uint32_t sizes[3];
        int requests;
        std::size_t image;
    } cases[] = {
        {Model::qv_5170, "QV-5170H", {12209, 24728, 39}, 291, 36976},
        {Model::qv_530, "QV-530H", {12209, 24728, 39}, 291, 36976},
        {Model::qv_270, "QV-270H", {5809, 13848, 39}, 156, 19696},
    };
    for (const Case& c : cases) {
        const ModelInfo& m = model_info(c.model);
        EXPECT_STREQ(m.name, c.name);
        EXPECT_EQ(m.backup[0].base, 0x0000u);
        EXPECT_EQ(m.backup[1].base, 0x7000u);
        EXPECT_EQ(m.backup[2].base, 0xE000u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.backup[i].size, c.sizes[i]) << c.name << " BACKUP" << i;
        EXPECT_EQ(m.requests, c.requests);
        EXPECT_EQ(m.image_size(), c.image);
    }
}

TEST(Models, ParseModel) {
    EXPECT_EQ(parse_model("5170"), Model::qv_5170);
    EXPECT_EQ(parse_model("qv-530h"), Model::qv_530);
    EXPECT_EQ(parse_model("QV-270H"), Model::qv_270);
    EXPECT_EQ(parse_model("27"), std::nullopt);
    EXPECT_EQ(parse_model(""), std::nullopt);
}

TEST(Image, SeedGivesTheSameImageEveryTime) {
    Image a = Image::from_seed(Model::qv_5170, 1);
    EXPECT_EQ(a.bytes(), Image::from_seed(Model::qv_5170, 1).bytes());
    EXPECT_EQ(a.bytes(), Image::from_seed(Model::qv_530, 1).bytes());
    EXPECT_NE(a.bytes(), Image::from_seed(Model::qv_5170, 2).bytes());
    // The generator's first outputs are fixed by the language standard.
    EXPECT_EQ(std::vector<uint8_t>(a.bytes().begin(), a.bytes().begin() + 4),
              (std::vector<uint8_t>{0x25, 0xF4, 0xC1, 0x6A}));  // mt19937(1)() = 6AC1F425h
    EXPECT_EQ(Image::from_seed(Model::qv_270, 9).bytes().size(), 19696u);
}

TEST(Image, BlocksLieInsideOneRegion) {
    Image img = Image::from_seed(Model::qv_5170, 3);
    const auto& b = img.bytes();
    auto at = [&](uint32_t first, uint32_t last) -> std::vector<uint8_t> {
        auto blk = img.block(first, last);
        if (!blk) return {};
        return {blk->begin(), blk->end()};
    };
    EXPECT_EQ(at(0x0000, 0x007F), std::vector<uint8_t>(b.begin(), b.begin() + 128));
    EXPECT_EQ(at(0x2F80, 0x2FB0), std::vector<uint8_t>(b.begin() + 0x2F80, b.begin() + 12209));
    EXPECT_EQ(at(0x7000, 0x7000), std::vector<uint8_t>{b[12209]});
    EXPECT_EQ(at(0xD080, 0xD097), std::vector<uint8_t>(b.begin() + 36937 - 24, b.begin() + 36937));
    EXPECT_EQ(at(0xE000, 0xE026), std::vector<uint8_t>(b.begin() + 36937, b.end()));
    for (auto [first, last] : {std::pair<uint32_t, uint32_t>{0x2F80, 0x2FB1}, {0x2FB1, 0x2FB1},
                               {0x6FFF, 0x7000}, {0xD098, 0xD098}, {0xE026, 0xE027},
                               {0x0010, 0x000F}, {0x10000, 0x1007F}})
        EXPECT_FALSE(img.block(first, last)) << std::hex << first << "-" << last;
}

class ImageFile : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "pabx_sim_image_" + std::to_string(getpid());
    void TearDown() override { std::remove(path.c_str()); }
    void write(std::size_t size) { std::ofstream(path, std::ios::binary) << std::string(size, 'x'); }
};

TEST_F(ImageFile, SavedImageLoadsBack) {
    Image img = Image::from_seed(Model::qv_270, 5);
    img.save(path);
    EXPECT_EQ(Image::from_file(Model::qv_270, path).bytes(), img.bytes());
}

TEST_F(ImageFile, WrongSizeIsRefusedWithTheSizes) {
    for (std::size_t size : {0, 19696, 36975, 36977}) {
        write(size);
        try {
            Image::from_file(Model::qv_5170, path);
            ADD_FAILURE() << size << " bytes accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("a QV-5170H image has 36976 (BACKUP0 12209, BACKUP1 24728, BACKUP2 39)"),
                      std::string::npos) << e.what();
        }
    }
    write(36976);
    EXPECT_EQ(Image::from_file(Model::qv_530, path).bytes().size(), 36976u);
}

TEST(ImageBytes, TakenAsTheyAreWhenTheSizeFits) {
    std::vector<uint8_t> bytes(19696, 0x5A);
    bytes[0] = 1;
    EXPECT_EQ(Image::from_bytes(Model::qv_270, bytes).bytes(), bytes);
    EXPECT_THROW(Image::from_bytes(Model::qv_5170, bytes), std::runtime_error);
}

TEST_F(ImageFile, MissingFileNamesThePath) {
    try {
        Image::from_file(Model::qv_5170, path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_THROW(Image::from_seed(Model::qv_5170, 1).save("/nonexistent-dir/img"), std::runtime_error);
}

}  // namespace
}  // namespace pabx_sim
