// The "OBJT" reader: a game packed by packgame (bytecode and source text, old and new layouts)
// reads back field by field and its events run; damaged entries and parent loops are refused
// with a line naming the chunk and the entry, leaving the table as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Runner/ChunkBytes.h"
#include "Object/WorldTestSupport.h"
#include "Runner/LoaderTestSupport.h"
#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Game.h"

namespace {

// Builds a real game file with the packer, loads it through LoaderTest and compares the object
// table with what the fixture game holds. The object table, the script globals, the VM and the
// current room are program-wide state, so what a test sets up here must be taken down again before
// the next one.
class PackedObjectsTest : public LoaderTest {
protected:
    // The room goes first, while the objects its instances were made from still exist, and the raw
    // current-room pointer is cleared after it. This also runs after a failed ASSERT and after a
    // test that has already cleaned up, so the calls meet both filled and empty state. The base
    // class comes last because the loading state belongs to it.
    void TearDown() override
    {
        m_room.reset();
        Instance_SetCurrentRoom(nullptr);
        Object_FreeAll();
        Variable_CreateGlobals();
        VM_Free();
        Code_Constant_Free();
        Error_ResetState();
        LoaderTest::TearDown();
    }

    // Packs the "world" fixture into the scratch folder and returns the bytes of the resulting
    // file. With sourceText false the events are stored as bytecode; version is the data-file
    // layout to write.
    std::vector<uint8_t> Pack(bool sourceText, int version = 13)
    {
        packgame::SPackRequest request;
        request.gameDir = std::string(TestPath_Fixtures()) + "/world";
        request.outFile = m_folder.Path() + "/world.win";
        request.sourceText = sourceText;
        request.version = version;
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. After a failed pack the function goes on and returns whatever could be
        // read, possibly nothing.
        EXPECT_TRUE(packgame::Pack_Game(request, error)) << error;
        // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows
        // and shift every offset in the image.
        std::ifstream in(request.outFile, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CScratchFolder m_folder;
    // Owns the room; the global current room is only a raw pointer to it. It stays empty in tests
    // that run no event.
    std::unique_ptr<CRoomInstances> m_room;
};

TEST_F(PackedObjectsTest, EveryFieldReadsBackAndTheEventsRun)
{
    // Both forms must give the same table and the same behaviour, so the whole body runs once for
    // each, and everything loaded is released at the end of a pass.
    for (const bool sourceText : {false, true}) {
        SCOPED_TRACE(sourceText ? "source text" : "bytecode");
        ASSERT_TRUE(Load(Pack(sourceText))) << m_output;
        // A successful load alone does not prove that the object chunk was handled, so the line
        // that reports it as unread must be absent as well.
        EXPECT_FALSE(Printed("Chunk OBJT is not read yet")) << m_output;
        ASSERT_EQ(Object_Count(), 5);
        EXPECT_EQ(Object_Find("obj_child"), 2);
        EXPECT_STREQ(Object_GetName(4), "obj_body");
        // Five objects have the indices 0 to 4, so 5 is the first index without an object; it
        // answers a placeholder text and not null.
        EXPECT_STREQ(Object_GetName(5), "<undefined>");

        const CObjectType* grand = Object_FindByIndex(0);
        const CObjectType* parent = Object_FindByIndex(1);
        const CObjectType* child = Object_FindByIndex(2);
        ASSERT_TRUE(grand != nullptr && parent != nullptr && child != nullptr);
        EXPECT_EQ(grand->depth, 5);
        EXPECT_EQ(grand->flags, OBJECT_FLAG_VISIBLE);
        EXPECT_EQ(parent->flags, 0);
        EXPECT_EQ(child->flags, OBJECT_FLAG_VISIBLE | OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT);
        // A negative depth shows that the word is read as signed.
        EXPECT_EQ(child->depth, -3);
        EXPECT_EQ(child->spriteIndex, -1);
        EXPECT_EQ(child->maskIndex, -1);
        EXPECT_EQ(child->parentIndex, 1);
        // parentIndex is the stored number, parent the pointer resolved from it. The chain here is
        // 2 to 1 to 0, and object 0 ends it with null.
        EXPECT_EQ(child->parent, parent);
        EXPECT_EQ(parent->parent, grand);
        EXPECT_EQ(grand->parent, nullptr);

        const CObjectType* body = Object_FindByIndex(4);
        EXPECT_EQ(body->usesPhysics, 1);
        EXPECT_EQ(body->sensor, 1);
        EXPECT_EQ(body->shapeKind, 0);
        EXPECT_FLOAT_EQ(body->density, 2.5f);
        EXPECT_FLOAT_EQ(body->restitution, 0.25f);
        EXPECT_EQ(body->collisionGroup, -2);
        EXPECT_FLOAT_EQ(body->linearDamping, 0.5f);
        EXPECT_FLOAT_EQ(body->angularDamping, 0.75f);
        // Friction 0.125, awake 0 and kinematic 1 all differ from the defaults 0.2, 1 and 0 that
        // the older-layout test expects, so a reader that skipped these words would fail here.
        EXPECT_FLOAT_EQ(body->friction, 0.125f);
        EXPECT_EQ(body->awake, 0);
        EXPECT_EQ(body->kinematic, 1);
        // Fatal on a wrong size, because the next line indexes the second point.
        ASSERT_EQ(body->shapePoints.size(), 2u);
        EXPECT_FLOAT_EQ(body->shapePoints[1].x, 16.0f);

        // Own events, and what inheritance adds.
        EXPECT_NE(child->FindEvent(EVENT_CREATE, 0), nullptr);
        EXPECT_NE(child->FindEvent(EVENT_STEP, 2), nullptr);
        EXPECT_NE(child->FindEvent(EVENT_ALARM, 11), nullptr);
        // FindEvent looks at the object's own events only, while FindEventInherited climbs the
        // parents. Object 2 has no step event 0, and the one found belongs to object 0, two levels
        // up.
        EXPECT_EQ(child->FindEvent(EVENT_STEP, 0), nullptr);
        // Starts at -1 so that the expected 0 can only come from the call.
        int32_t foundIn = -1;
        EXPECT_NE(child->FindEventInherited(EVENT_STEP, 0, &foundIn), nullptr);
        EXPECT_EQ(foundIn, 0);
        // The subtype of a collision event is the index of the other object, here 2, obj_child.
        EXPECT_TRUE(Object_FindByIndex(3)->HasEvent(EVENT_COLLISION, 2));  // with obj_parent's child
        EXPECT_FALSE(body->HasEvent(EVENT_STEP, 0));

        // Prepared and run as the start sequence and the passes will.
        Variable_CreateGlobals();
        Code_Constant_Init();
        Error_ResetState();
        // Google Test allows one stdout capture at a time, so it is closed before the ASSERT below
        // can leave the test with it still open.
        testing::internal::CaptureStdout();
        const bool prepared = Object_Prepare();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown();
        EXPECT_NE(output.find("Preparing 5 objects:\n"), std::string::npos) << output;
        EXPECT_NE(output.find("\tObjects 2: obj_child\n"), std::string::npos) << output;

        m_room = std::make_unique<CRoomInstances>();
        Instance_SetCurrentRoom(m_room.get());
        // An instance of object 2 at x 4, y 8. Its step event 0 is the one inherited from object
        // 0, so running it also tries the parent links after loading.
        CGameInstance* instance = m_room->AddInstance(4, 8, 2);
        // While this is set, a fatal script error is caught as one raised in a watch evaluation.
        // It is lowered again before the results are checked.
        g_WatchEvaluating = true;
        Event_Perform(instance, instance, EVENT_CREATE, 0);
        Event_Perform(instance, instance, EVENT_STEP, 0);
        Event_Perform(instance, instance, EVENT_OTHER, 10);
        g_WatchEvaluating = false;
        EXPECT_EQ(WorldReal(instance, "made"), 2);
        EXPECT_EQ(WorldReal(instance, "stepped"), 1);
        EXPECT_EQ(WorldReal(instance, "user"), 1);
        // Instances, then objects, then the image they were read from, so that nothing is released
        // before what was built on it. The second pass then loads into empty state.
        m_room.reset();
        Object_FreeAll();
        VM_Free();
        Code_Constant_Free();
        m_image.reset();
        Runner_ClearImage();
    }
}

// Layouts 6 to 8 have no friction, awake or kinematic words: they take their defaults.
TEST_F(PackedObjectsTest, OlderLayoutsTakeThePhysicsDefaults)
{
    // Layout 8 is the last one before the three extra words, which start with layout 9.
    ASSERT_TRUE(Load(Pack(false, 8))) << m_output;
    const CObjectType* body = Object_FindByIndex(4);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->friction, 0.2f);
    EXPECT_EQ(body->awake, 1);
    EXPECT_EQ(body->kinematic, 0);
    EXPECT_FLOAT_EQ(body->density, 2.5f);
    ASSERT_EQ(body->shapePoints.size(), 2u);
    // The event lists follow the physics words inside an entry. Finding this event shows that the
    // reader did not step over three words that layout 8 does not have.
    EXPECT_NE(Object_FindByIndex(2)->FindEvent(EVENT_STEP, 2), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Hand-made chunks

// One OBJT image: a few padding bytes, the payload, the entries and their texts. Positions of the
// words of entry 0 that the damage cases overwrite are kept.
struct ObjtImage : CChunkBytes {
    // Byte position of the chunk's first word, the object count. Like the fields below it is a
    // position to hand to Set, not a value read from the image.
    size_t payload = 0;
    size_t entrySlot = 0;    // the chunk's offset of entry 0
    size_t nameWord = 0;     // entry 0's name offset
    // Stays 0 for layout 5, which has no such word, so it may be used only with later layouts.
    size_t pointCount = 0;   // its shape point count (layout 6 on)
    size_t typeCount = 0;    // its count of event-type lists
    size_t listCount = 0;    // the count of its step list
    size_t subtype = 0;      // the subtype of its step event
    size_t actionCount = 0;  // that event's action count
    size_t actionSlot = 0;   // the offset of its first action record
    size_t sourceWord = 0;   // the source offset in that record
};

// What differs between entries. The sprite is kept as the raw unsigned word so that a test can set
// its top bit; all bits set means no sprite, as -1 does for the parent.
struct ObjtEntryDesc {
    uint32_t sprite = 0xFFFFFFFFu;
    int32_t parent = -1;
};

// Entries with a step event each ("x = 1;"), written for data-file layout `version`.
ObjtImage MakeObjt(uint8_t version, std::vector<ObjtEntryDesc> entries = {ObjtEntryDesc{}})
{
    // Offsets are written in two steps throughout: a zero word is reserved, then Set fills in
    // Here() once the target is about to be appended. The texts stand before the payload, so
    // offsets must be taken from the start of the image and not from the chunk.
    ObjtImage image;
    image.Word(0);
    image.Word(0);
    const uint32_t name = image.Text("obj_a");
    const uint32_t source = image.Text("x = 1;");
    image.payload = image.bytes.size();
    image.Word(static_cast<uint32_t>(entries.size()));
    const size_t slots = image.bytes.size();
    for (size_t i = 0; i < entries.size(); ++i)
        image.Word(0);
    image.entrySlot = slots;
    for (size_t e = 0; e < entries.size(); ++e) {
        // Slot e lies 4 * e bytes after the first, so three entries use slots, slots + 4 and slots
        // + 8.
        image.Set(slots + 4 * e, image.Here());
        const size_t nameWord = image.Word(name);
        image.Word(entries[e].sprite);
        image.Word(1);  // visible
        image.Word(0);  // solid
        image.Word(7);  // depth
        image.Word(0);  // persistent
        image.Word(static_cast<uint32_t>(entries[e].parent));
        image.Word(0xFFFFFFFFu);  // mask
        size_t pointCount = 0;
        // Layout 5 writes nothing here, 6 to 8 write eight words and a point count, and 9 on adds
        // three more. The event-type count is therefore word 8, 17 or 20 of an entry, counted from
        // 0.
        if (version >= 6) {
            for (int i = 0; i < 8; ++i)
                image.Word(0);
            pointCount = image.Word(0);
            if (version >= 9) {
                image.Word(0);
                image.Word(1);
                image.Word(0);
            }
        }
        const size_t typeCount = image.Word(OBJECT_EVENT_TYPES);
        const size_t typeSlots = image.bytes.size();
        for (int t = 0; t < OBJECT_EVENT_TYPES; ++t)
            image.Word(0);
        // One zero count serves as the empty list of all event types, so their slots may share its
        // offset.
        const uint32_t empty = image.Here();
        image.Word(0);
        for (int t = 0; t < OBJECT_EVENT_TYPES; ++t)
            image.Set(typeSlots + 4 * static_cast<size_t>(t), empty);
        // Must come after the loop above, which would otherwise point the step type back at the
        // empty list.
        image.Set(typeSlots + 4 * EVENT_STEP, image.Here());
        // A list is a count and one offset per event. The event itself is a subtype, an action
        // count and one offset per action record.
        const size_t listCount = image.Word(1);
        const size_t entrySlot = image.Word(0);
        image.Set(entrySlot, image.Here());
        const size_t subtype = image.Word(0);
        const size_t actionCount = image.Word(1);
        const size_t actionSlot = image.Word(0);
        image.Set(actionSlot, image.Here());
        size_t sourceWord = 0;
        // An action record is 16 words. Only the last one, 60 bytes in, is filled: it holds the
        // offset of the source text.
        for (int w = 0; w < 16; ++w) {
            const size_t at = image.Word(0);
            if (w == 15)
                sourceWord = at;
        }
        image.Set(sourceWord, source);
        // Only entry 0 is remembered, so a damaged word is reported for entry 0 however many
        // entries there are.
        if (e == 0) {
            image.nameWord = nameWord;
            image.pointCount = pointCount;
            image.typeCount = typeCount;
            image.listCount = listCount;
            image.subtype = subtype;
            image.actionCount = actionCount;
            image.actionSlot = actionSlot;
            image.sourceWord = sourceWord;
        }
    }
    return image;
}

// Feeds hand-made chunks straight to Object_LoadChunk, without a game file, on top of the empty
// table and the room that WorldTest prepares.
class ObjtChunkTest : public WorldTest {
protected:
    void SetUp() override
    {
        Runner_ClearImage();  // no bytecode: events carry their source text
        WorldTest::SetUp();
        g_ObjectMarkerFlag = 0;
    }

    // Reads the image's chunk; the printed lines are in m_output.
    bool Read(ObjtImage& image, uint8_t version)
    {
        testing::internal::CaptureStdout();
        // The chunk is taken to run to the end of the image, so both limits fall on the same byte.
        const bool read = Object_LoadChunk(image.bytes.data() + image.payload, image.bytes.size() - image.payload,
                                           image.bytes.data(), image.bytes.size(), version);
        m_output = testing::internal::GetCapturedStdout();
        return read;
    }

    std::string m_output;
};

TEST_F(ObjtChunkTest, AWellFormedEntryOfEveryLayoutReads)
{
    // One version for each of the three entry shapes that MakeObjt writes. The table is not
    // cleared between them, so a count of 1 each time also shows that a read replaces the old
    // objects.
    for (const uint8_t version : {5, 8, 13}) {
        SCOPED_TRACE(static_cast<int>(version));
        ObjtImage image = MakeObjt(version);
        ASSERT_TRUE(Read(image, version)) << m_output;
        ASSERT_EQ(Object_Count(), 1);
        const CObjectType* object = Object_FindByIndex(0);
        EXPECT_STREQ(object->GetName(), "obj_a");
        EXPECT_EQ(object->depth, 7);
        EXPECT_EQ(object->usesPhysics, 0);
        const CEvent* step = object->FindEvent(EVENT_STEP, 0);
        ASSERT_NE(step, nullptr);
        EXPECT_STREQ(step->source, "x = 1;");
        EXPECT_EQ(object->FindEvent(EVENT_CREATE, 0), nullptr);
    }
}

TEST_F(ObjtChunkTest, TheSpriteWordCarriesTheMarkerBit)
{
    // 0x80000005 is sprite 5 with the top bit set: the bit goes to the global flag and 5 stays.
    // 0xFFFFFFFF has that bit too but means no sprite, so it must stay -1.
    ObjtImage image = MakeObjt(13, {{0x80000005u, -1}, {0xFFFFFFFFu, -1}});
    ASSERT_TRUE(Read(image, 13)) << m_output;
    EXPECT_EQ(Object_FindByIndex(0)->spriteIndex, 5);
    EXPECT_EQ(Object_FindByIndex(1)->spriteIndex, -1);
    EXPECT_EQ(g_ObjectMarkerFlag, 0x80000000u);

    // The flag still holds the bit from the first read, so it is cleared to show that a lone
    // 0xFFFFFFFF does not set it.
    g_ObjectMarkerFlag = 0;
    ObjtImage plain = MakeObjt(13, {{0xFFFFFFFFu, -1}});
    ASSERT_TRUE(Read(plain, 13)) << m_output;
    EXPECT_EQ(g_ObjectMarkerFlag, 0u);
}

TEST_F(ObjtChunkTest, ADamagedEntryIsRefusedAndTheTableKept)
{
    struct DamageCase {
        const char* what;
        size_t ObjtImage::*word;  // nullptr: the chunk's own count
        uint32_t value;           // 0xEEEEEEEE: just past the image
        const char* reason;
    };
    constexpr uint32_t kPastEnd = 0xEEEEEEEEu;
    // Each row breaks one word of a well-formed image. Some counts are chosen for 32-bit
    // arithmetic: 0x40000000 list slots of 4 bytes make 2^32 bytes, which would wrap to 0 and look
    // as if they fit.
    const DamageCase cases[] = {
        {"entry outside the image", &ObjtImage::entrySlot, 0xFFFFFF00u, "object entry"},
        {"name outside the image", &ObjtImage::nameWord, kPastEnd, "object name"},
        {"shape points beyond the image", &ObjtImage::pointCount, 0x10000000u, "shape points"},
        {"thirteen event-type lists", &ObjtImage::typeCount, 13, "13 event-type lists"},
        {"event list count beyond the image", &ObjtImage::listCount, 0x40000000u, "event list"},
        {"step subtype above 255", &ObjtImage::subtype, 256, "subtype 256"},
        {"event without an action", &ObjtImage::actionCount, 0, "has no action"},
        {"action record outside the image", &ObjtImage::actionSlot, kPastEnd, "action record"},
        {"source text outside the image", &ObjtImage::sourceWord, kPastEnd, "event code"},
        {"object count beyond the chunk", nullptr, 0x10000000u, "object list"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh table the objects added by earlier cases would pile up, and neither the
        // count of 1 nor the name "__newobject0" would hold.
        Object_InitTable();
        Object_Add();  // what must survive the refusal
        ObjtImage image = MakeObjt(13);
        // The image size is known only once it is built, so the table holds a marker that is
        // replaced here by the first offset past the end.
        const uint32_t value = c.value == kPastEnd ? static_cast<uint32_t>(image.bytes.size()) : c.value;
        image.Set(c.word != nullptr ? image.*c.word : image.payload, value);
        EXPECT_FALSE(Read(image, 13));
        const std::string where =
            c.word != nullptr ? "Bad game data in chunk OBJT, entry 0: " : "Bad game data in chunk OBJT";
        EXPECT_NE(m_output.find(where), std::string::npos) << m_output;
        EXPECT_NE(m_output.find(c.reason), std::string::npos) << m_output;
        EXPECT_EQ(Object_Count(), 1);
        EXPECT_STREQ(Object_GetName(0), "__newobject0");
    }
}

TEST_F(ObjtChunkTest, AParentLoopIsRefused)
{
    // A ring of three, an object that is its own parent, and a ring of objects 1 and 2 that does
    // not touch object 0, so checking only the first entry is not enough.
    const std::vector<ObjtEntryDesc> loops[] = {
        {{0xFFFFFFFFu, 1}, {0xFFFFFFFFu, 2}, {0xFFFFFFFFu, 0}},
        {{0xFFFFFFFFu, 0}},
        {{0xFFFFFFFFu, -1}, {0xFFFFFFFFu, 2}, {0xFFFFFFFFu, 1}},
    };
    for (const auto& entries : loops) {
        ObjtImage image = MakeObjt(13, entries);
        EXPECT_FALSE(Read(image, 13));
        EXPECT_NE(m_output.find("loops back to it"), std::string::npos) << m_output;
        // The table was empty before the read, so 0 means that no entry of the refused chunk was
        // kept.
        EXPECT_EQ(Object_Count(), 0);
    }
    // A chain that ends, and a parent index that names nothing, are fine.
    ObjtImage chain = MakeObjt(13, {{0xFFFFFFFFu, 1}, {0xFFFFFFFFu, 2}, {0xFFFFFFFFu, 9}});
    // Parents run 0 to 1 to 2, and 2 names the missing object 9, which resolves to null.
    // HasAncestor follows the whole chain but does not count an object as its own ancestor.
    ASSERT_TRUE(Read(chain, 13)) << m_output;
    EXPECT_EQ(Object_FindByIndex(0)->parent, Object_FindByIndex(1));
    EXPECT_EQ(Object_FindByIndex(2)->parent, nullptr);
    EXPECT_TRUE(Object_FindByIndex(0)->HasAncestor(2));
    EXPECT_FALSE(Object_FindByIndex(0)->HasAncestor(0));
    EXPECT_FALSE(Object_FindByIndex(1)->HasAncestor(0));
}

}  // namespace
