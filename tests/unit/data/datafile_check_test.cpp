/*
 * Checks ValidateDataFile against the shipped data.dat, truncated copies of it, and small
 * uncompressed datafiles built byte by byte. DatBuilder appends each object to body through Object
 * and counts it; Write then puts the uncompressed magic, the datafile magic and that count in
 * front of body and writes the file under /tmp. Failing cases are matched on a fragment of the
 * reason ValidateDataFile reports.
 */
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shared/assets.h"
#include "shared/datafile_check.h"

namespace {

// Builds uncompressed datafiles by hand, object by object.
struct DatBuilder {
    std::vector<unsigned char> bytes;
    // Count of objects appended so far; Write puts it into the header, so it must match what body
    // holds.
    int objects = 0;
    std::vector<unsigned char> body;

    // Big-endian, most significant byte first: 0x12345678 is written as 12 34 56 78.
    void Long(std::vector<unsigned char>& out, long v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    }
    void Short(std::vector<unsigned char>& out, int v) {
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>(v & 0xFF));
    }
    // Each object gets one name property "X" of length 1, then its type and the data size written
    // twice before the data itself.
    void Object(long type, const std::vector<unsigned char>& data) {
        Long(body, DAT_PROPERTY);
        Long(body, DAT_NAME);
        Long(body, 1);
        body.push_back('X');
        Long(body, type);
        Long(body, static_cast<long>(data.size()));
        Long(body, static_cast<long>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        objects++;
    }
    // An 8-bit sample at 22050 Hz, four frames long, followed by its four sample bytes.
    void Sample() {
        std::vector<unsigned char> d;
        Short(d, 8);
        Short(d, 22050);
        Long(d, 4);
        d.insert(d.end(), {128, 200, 60, 128});
        Object(DAT_SAMPLE, d);
    }
    // Colour depth 8, width and height, then dataBytes filler bytes of 7; an 8-bit w by h picture
    // needs w*h bytes, so 3 by 2 with 6 bytes is complete while 64 by 64 with 100 bytes falls
    // short.
    void Bitmap(int w, int h, size_t dataBytes) {
        std::vector<unsigned char> d;
        Short(d, 8);
        Short(d, w);
        Short(d, h);
        d.resize(d.size() + dataBytes, 7);
        Object(DAT_BITMAP, d);
    }
    // The game's 20 objects: samples, with bitmaps at the cursor and title.
    void GameObjects() {
        // Objects go in asset index order, so the cursor and title indices get pictures and every
        // other index a sample.
        for (int i = 0; i < NUM_ASSETS; i++) {
            if (i == BMP_MOUSE_CURSOR || i == BMP_TITLE) {
                Bitmap(3, 2, 6);
            } else {
                Sample();
            }
        }
    }
    std::string Write(const char* name) {
        std::vector<unsigned char> out;
        Long(out, F_NOPACK_MAGIC);
        Long(out, DAT_MAGIC);
        Long(out, objects);
        out.insert(out.end(), body.begin(), body.end());
        // The process id in the name keeps parallel test runs from writing over each other's
        // files.
        std::string path = std::string("/tmp/starmatter-datcheck-") + std::to_string(getpid()) + "-" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
        return path;
    }
};

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return data;
}

TEST(DatafileCheck, TheShippedDatafilePasses) {
    std::string why;
    EXPECT_TRUE(ValidateDataFile(STARMATTER_GAME_DIR "/data.dat", &why)) << why;
}

TEST(DatafileCheck, TruncatedCopiesAreRefusedWithoutCrashing) {
    std::vector<unsigned char> data = ReadAll(STARMATTER_GAME_DIR "/data.dat");
    ASSERT_GT(data.size(), 10000u);
    std::string path = "/tmp/starmatter-datcheck-trunc-" + std::to_string(getpid());
    // Lengths run from empty, through less than one header word and the two magic words alone, to
    // cuts in the body up to one byte short; each must fail with a reason.
    for (size_t length : {size_t(0), size_t(3), size_t(8), size_t(100), size_t(5000), data.size() / 2, data.size() - 1}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(data.data(), 1, length, f);
        std::fclose(f);
        std::string why;
        EXPECT_FALSE(ValidateDataFile(path.c_str(), &why)) << "length " << length;
        EXPECT_FALSE(why.empty());
    }
    std::remove(path.c_str());
}

TEST(DatafileCheck, AHandBuiltDatafileLoadsAndServesTheGame) {
    DatBuilder dat;
    dat.GameObjects();
    std::string path = dat.Write("good");
    std::string why;
    ASSERT_TRUE(ValidateDataFile(path.c_str(), &why)) << why;
    DATAFILE* data = load_datafile(path.c_str());
    ASSERT_NE(data, nullptr);
    // A file that passes validation must also load through Allegro and pass CheckDataFile on the
    // loaded objects.
    EXPECT_TRUE(CheckDataFile(data, nullptr));
    unload_datafile(data);
    std::remove(path.c_str());
}

TEST(DatafileCheck, RefusesWhatTheGameCannotUse) {
    struct Case {
        const char* name;
        void (*build)(DatBuilder&);
        const char* reason;
    } cases[] = {
        {"missing-object", [](DatBuilder& d) { for (int i = 0; i < NUM_ASSETS - 1; i++) d.Sample(); },
         "holds 19 objects"},
        {"font", [](DatBuilder& d) { d.GameObjects(); d.Object(DAT_FONT, {0, 0}); }, "neither a sound nor a picture"},
        {"huge-bitmap", [](DatBuilder& d) { for (int i = 0; i < NUM_ASSETS - 1; i++) d.Sample(); d.Bitmap(30000, 30000, 16); },
         "damaged"},
        {"short-bitmap", [](DatBuilder& d) { for (int i = 0; i < NUM_ASSETS - 1; i++) d.Sample(); d.Bitmap(64, 64, 100); },
         "damaged"},
    };
    for (const Case& c : cases) {
        DatBuilder dat;
        c.build(dat);
        std::string path = dat.Write(c.name);
        std::string why;
        EXPECT_FALSE(ValidateDataFile(path.c_str(), &why)) << c.name;
        // Each case is matched on part of its reason text, so rewording a reason in
        // ValidateDataFile breaks these cases.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        std::remove(path.c_str());
    }
}

TEST(DatafileCheck, AMissingFileSaysSo) {
    std::string why;
    // The directory does not exist, so the file cannot be opened and the reason must say it is
    // missing.
    EXPECT_FALSE(ValidateDataFile("/nonexistent/data.dat", &why));
    EXPECT_NE(why.find("missing"), std::string::npos);
}

}  // namespace
