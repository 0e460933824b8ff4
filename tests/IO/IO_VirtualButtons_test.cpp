// The virtual-button table: free records, deletion, release, and the saved form read back or
// refused without touching the table.
#include <gtest/gtest.h>

#include "Buffer/Buffer_Record.h"
#include "Buffer/Buffer_Standard.h"
#include "IO/IO_VirtualButtons.h"

namespace {

// Each test runs on a freshly allocated table that is freed afterwards. The tests change records
// through the pointer the table hands out, then check what searching, deleting, releasing, saving
// and loading make of them. A record counts as free while its flags are 0. Saved data goes through
// a growing buffer that must be rewound before it is read.
class VirtualButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { IO_AllocVirtualButtons(); }
    void TearDown() override { IO_FreeVirtualButtons(); }
};

TEST_F(VirtualButtonsTest, FreeRecordsDeletionAndRelease)
{
    ASSERT_EQ(IO_GetVirtualButtonCount(), IO_VIRTUAL_BUTTON_COUNT);
    VirtualButton* buttons = IO_GetVirtualButtons();
    for (int32_t i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        ASSERT_EQ(buttons[i].index, i);
    EXPECT_EQ(IO_FindFreeVirtualButton(), &buttons[0]);
    buttons[0].flags = 1;
    buttons[1].flags = 3;
    EXPECT_EQ(IO_FindFreeVirtualButton(), &buttons[2]);
    // Record 0 becomes free again, while the indexes just outside the table, -1 and the count
    // itself, must be ignored.
    IO_DeleteVirtualButton(0);
    IO_DeleteVirtualButton(-1);
    IO_DeleteVirtualButton(IO_VIRTUAL_BUTTON_COUNT);
    EXPECT_EQ(IO_FindFreeVirtualButton(), &buttons[0]);
    // Release clears the flags but keeps the table allocated, so `buttons` can still be read here.
    IO_ReleaseVirtualButtons();
    EXPECT_EQ(buttons[1].flags, 0);

    for (int32_t i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        buttons[i].flags = 1;
    EXPECT_EQ(IO_FindFreeVirtualButton(), nullptr);
    // TearDown frees again after this, so freeing twice has to work.
    IO_FreeVirtualButtons();
    EXPECT_EQ(IO_GetVirtualButtons(), nullptr);
    EXPECT_EQ(IO_GetVirtualButtonCount(), 0);
    EXPECT_EQ(IO_FindFreeVirtualButton(), nullptr);
}

TEST_F(VirtualButtonsTest, SavedTableReadsBackAndReplacesTheCount)
{
    VirtualButton* buttons = IO_GetVirtualButtons();
    buttons[5] = VirtualButton{3, 5, 1, 2, 11, 22, 10, 20, 7, 8, 65, 0};
    Buffer_Standard saved(16, BUFFER_GROW, 1);
    IO_SaveVirtualButtons(&saved);
    // Tag and count take 4 bytes each and every record eleven 4-byte values: 8 + 44 * 128 = 5640.
    EXPECT_EQ(saved.position, 8 + 44 * IO_VIRTUAL_BUTTON_COUNT);

    // An empty saved table empties the table; the full one brings back all 128 records.
    Buffer_Standard small(16, BUFFER_GROW, 1);
    BufferRecordWriter w{&small};
    w.Int(851);
    w.Int(0);
    small.Seek(0, 0);
    ASSERT_TRUE(IO_LoadVirtualButtons(&small));
    EXPECT_EQ(IO_GetVirtualButtonCount(), 0);

    saved.Seek(0, 0);
    ASSERT_TRUE(IO_LoadVirtualButtons(&saved));
    ASSERT_EQ(IO_GetVirtualButtonCount(), IO_VIRTUAL_BUTTON_COUNT);
    // Fetched anew instead of through `buttons`, because two loads have replaced the table's
    // contents since.
    const VirtualButton& b = IO_GetVirtualButtons()[5];
    EXPECT_EQ(b.flags, 3);
    EXPECT_EQ(b.index, 5);
    EXPECT_EQ(b.right, 11);
    EXPECT_EQ(b.bottom, 22);
    EXPECT_EQ(b.v, 8);
    EXPECT_EQ(b.key, 65);
    EXPECT_EQ(IO_GetVirtualButtons()[6].index, 6);
}

TEST_F(VirtualButtonsTest, WrongTagsAndDamagedRecordsChangeNothing)
{
    IO_GetVirtualButtons()[0].flags = 1;
    struct Case {
        const char* what;
        int32_t tag;
        int32_t count;
        int32_t records;
    };
    // Each case breaks one thing. The third promises 3 * 44 = 132 bytes of records but holds 88;
    // in the last, count times 44 no longer fits 32 bits.
    const Case cases[] = {
        {"wrong tag", 850, 1, 1},
        {"negative count", 851, -1, 0},
        {"count beyond the bytes", 851, 3, 2},
        {"huge count", 851, 0x7FFFFFFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer_Standard buffer(16, BUFFER_GROW, 1);
        BufferRecordWriter w{&buffer};
        w.Int(c.tag);
        w.Int(c.count);
        // The filler 9 differs from the 1 set in record 0, so a load that was applied partly would
        // show in its flags.
        for (int32_t i = 0; i < c.records * 11; ++i)
            w.Int(9);
        buffer.Seek(0, 0);
        std::vector<VirtualButton> read;
        EXPECT_FALSE(IO_ReadSavedVirtualButtons(&buffer, &read));
        buffer.Seek(0, 0);
        EXPECT_FALSE(IO_LoadVirtualButtons(&buffer));
        EXPECT_EQ(IO_GetVirtualButtonCount(), IO_VIRTUAL_BUTTON_COUNT);
        EXPECT_EQ(IO_GetVirtualButtons()[0].flags, 1);
    }
    // A cut record.
    Buffer_Standard saved(16, BUFFER_GROW, 1);
    IO_SaveVirtualButtons(&saved);
    // One byte short: 127 whole records come before the damaged one, and still none may be taken
    // over.
    Buffer_Standard cut(saved.position - 1, BUFFER_FIXED, 1);
    saved.Copy(0, saved.position - 1, &cut, 0);
    cut.Seek(0, 0);
    EXPECT_FALSE(IO_LoadVirtualButtons(&cut));
    EXPECT_EQ(IO_GetVirtualButtons()[0].flags, 1);
}

}  // namespace
