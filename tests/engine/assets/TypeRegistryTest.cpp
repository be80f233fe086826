/*
 * Checks the type registry, which links the type names used in files to classes, fields and
 * methods, and the codecs that read vectors and colours from JSON. The registry tests look types
 * up by name, class and instance, and load a scene to see a field written through a registered
 * type. The codec tests run tables of JSON texts through one shared checker, which compares either
 * the values read or the error's pointer and message.
 */
#include "engine/assets/detail/FileLoadContext.h"

#include "AssetTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace AssetTests {
namespace {

using ::testing::HasSubstr;

// Must stay out of the registry: the test below needs an unregistered class with a registered
// base.
class FastMover : public Mover {};

TEST(TypeRegistry, FindsTypesByNameClassAndInstance) {
    TypeRegistry types;
    RegisterTestTypes(types);

    const TypeInfo* mover = types.Find("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(types.Find(typeid(Mover)), mover);
    EXPECT_TRUE(mover->IsBehaviour());
    EXPECT_NE(mover->FindField("speed"), nullptr);
    EXPECT_EQ(mover->FindField("Speed"), nullptr);
    EXPECT_FALSE(types.Find("Settings")->IsBehaviour());
    EXPECT_EQ(types.Find("Nothing"), nullptr);

    const MethodInfo* add = types.Find("Marker")->FindMethod("Add");
    ASSERT_NE(add, nullptr);
    // The argument kind is a variant whose held type tells what the method takes: int for Add, and
    // monostate for Hit, which takes no argument.
    EXPECT_TRUE(std::holds_alternative<int>(add->argumentKind));
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(types.Find("Marker")->FindMethod("Hit")->argumentKind));

    // TypeOf names the registered class of the object itself; an unregistered subclass has none,
    // though it still counts as an instance of its registered base.
    Mover plain;
    FastMover fast;
    EXPECT_EQ(types.TypeOf(plain), mover);
    EXPECT_EQ(types.TypeOf(fast), nullptr);
    EXPECT_TRUE(mover->isInstance(fast));

    EXPECT_EQ(types.Names(), (std::vector<std::string>{"Marker", "Mover", "Settings"}));
}

// The behaviour comes second in the bases, so its address differs from the object's: fields must
// still be written through the registered type.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class TaggedMover : public Tagged, public Behaviour {
public:
    float speed = 0.0f;
};

TEST(TypeRegistry, FieldsOfABehaviourWithAnotherBaseFirstLandInTheirMembers) {
    AssetFiles files;
    // The type has to be registered before the scene is loaded, as the file refers to it by name.
    files.types.Behaviour<TaggedMover>("TaggedMover").Field("speed", &TaggedMover::speed);
    files.Write("scenes/s.json",
                R"({"objects": [{"name": "A", "behaviours": [{"type": "TaggedMover", "speed": 4}]}]})");
    std::vector<SceneObject*> roots = files.LoadScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 1u);
    TaggedMover* mover = roots[0]->GetBehaviour<TaggedMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4.0f);
    // The tag lives in the other base, so its unchanged 7 shows that writing the speed did not
    // touch that part of the object.
    EXPECT_EQ(mover->tag, 7);
}

// One row of a codec table. With a value in "expected" the read must succeed and the last two
// members are not looked at; with nullopt it must fail with exactly this pointer and a message
// containing this text.
template <int N> struct VectorCase {
    const char* json;
    std::optional<glm::vec<N, float>> expected;
    const char* pointer = "";
    const char* message = "";
};

// A failed ASSERT leaves this function, so the remaining rows of that table are skipped while the
// calling test goes on to its next table. The trace adds the row's JSON text to a failure.
template <int N> void CheckVectors(const std::vector<VectorCase<N>>& cases) {
    using Vec = glm::vec<N, float>;
    AssetFiles files;
    FileLoadContext context(files.assets, "test.json");
    for (const VectorCase<N>& c : cases) {
        SCOPED_TRACE(c.json);
        // The pointer is set afresh for each row. A fault in one element is reported below it, so
        // a bad second number gives "/value/1".
        context.SetPointer("/value");
        // No row expects -5, so a component still at -5 was not written. This also reveals a read
        // that fails halfway after storing its first numbers.
        Vec read(-5.0f);
        Status status = FieldCodec<Vec>::Read(read, nlohmann::json::parse(c.json), context);
        if (c.expected) {
            ASSERT_TRUE(status) << status.GetError().ToString();
            for (int i = 0; i < N; ++i)
                EXPECT_NEAR(read[i], (*c.expected)[i], 1e-6f);
        } else {
            ASSERT_FALSE(status);
            EXPECT_EQ(status.GetError().pointer, c.pointer);
            EXPECT_THAT(status.GetError().message, HasSubstr(c.message));
            EXPECT_TRUE(read == Vec(-5.0f)) << "a failed read leaves the field alone";
        }
    }
}

TEST(VectorCodec, ReadsArraysOfNumbersAndHexColours) {
    CheckVectors<2>({
        {"[1, -2.5]", glm::vec2(1.0f, -2.5f)},
        {"[1, 2, 3]", std::nullopt, "/value", "expected an array of 2 numbers"},
        {"\"#FFFFFF\"", std::nullopt, "/value", "expected an array of 2 numbers"},
    });
    // 1e300 is a valid JSON number and fits a double, but it lies far beyond the largest float of
    // about 3.4e38, so it must be refused instead of becoming infinity.
    CheckVectors<3>({
        {"[0, 1e3, -7]", glm::vec3(0.0f, 1000.0f, -7.0f)},
        {"[1, 2]", std::nullopt, "/value", "expected an array of 3 numbers"},
        {"{\"x\": 1}", std::nullopt, "/value", "expected an array of 3 numbers"},
        {"[1, \"2\", 3]", std::nullopt, "/value/1", "expected a number"},
        {"[1, 2, 1e300]", std::nullopt, "/value/2", "number out of range"},
    });
    // Each pair of hex digits is divided by 255: 80 is 128, which gives about 0.502. Eight digits
    // carry the alpha in the last pair, and six leave it at 1. The refused texts have five digits,
    // a letter that is not hex, and no leading "#".
    CheckVectors<4>({
        {"[0.1, 0.2, 0.3, 0.4]", glm::vec4(0.1f, 0.2f, 0.3f, 0.4f)},
        {"[0.1, 0.2, 0.3]", glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)}, // three numbers: opaque
        {"\"#FF8000\"", glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
        {"\"#0a0B0c80\"", glm::vec4(10.0f / 255.0f, 11.0f / 255.0f, 12.0f / 255.0f, 128.0f / 255.0f)},
        {"\"#FF800\"", std::nullopt, "/value", "\"#RRGGBB\""},
        {"\"#GG8000\"", std::nullopt, "/value", "\"#RRGGBB\""},
        {"\"FF8000\"", std::nullopt, "/value", "\"#RRGGBB\""},
        {"[1, 2]", std::nullopt, "/value", "expected an array of 4 numbers"},
        {"[1, 2, 3, 4, 5]", std::nullopt, "/value", "expected an array of 4 numbers"},
    });
}

} // namespace
} // namespace AssetTests
