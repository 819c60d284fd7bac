/*
 * Checks that records turned into JSON and back keep their values, and that partial or bad input
 * changes no more than it has to. A record names its members in a Fields template, which passes
 * each name and member to a visitor; the same list serves writing and reading, and its order is
 * the key order in the text. A missing key or a value of the wrong type leaves that field as it
 * was, while input that is not one JSON object makes the read return false and leaves the whole
 * record unchanged. Most tests read into an AllTypes and compare it with an expected one through
 * its equality operator.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/json_record.hpp"

using engine::FromJson;
using engine::FromJsonText;
using engine::OrderedJson;
using engine::SerializedDictionary;
using engine::ToJson;
using engine::ToJsonText;

namespace {

// Stored in JSON as its number. The gap before 7 tells that number apart from a position in the
// list.
enum class Tint : int { Red = 1, Green = 2, Blue = 7 };

struct ExampleData {
    int level = 0;
    std::string name = "x";
    std::vector<int> ids;
    // Not const, because reading assigns to the members through the same references that writing
    // reads from.
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("name", name);
        v("ids", ids);
    }
};

// The defaults -1 and "inner" are unlike zero and empty text, so a test can see that a nested
// field was left alone rather than cleared.
struct Inner {
    int id = -1;
    std::string label = "inner";
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("label", label);
    }
    bool operator==(const Inner&) const = default;
};

// A member added here must also go into Fields and into the key list of the first test. Left out
// of Fields it would not be written, and the round trip would notice that only if Filled gave it a
// value other than its default.
struct AllTypes {
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string name = "x";
    Tint tint = Tint::Red;
    Inner inner;
    std::vector<int> ids;
    std::vector<std::string> words;
    std::vector<bool> flags;
    std::vector<Inner> inners;
    std::vector<std::vector<int>> grid;
    std::array<int, 3> slots{};
    SerializedDictionary<int, int> retries;
    SerializedDictionary<Tint, Inner> byTint;

    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("name", name);
        v("tint", tint);
        v("inner", inner);
        v("ids", ids);
        v("words", words);
        v("flags", flags);
        v("inners", inners);
        v("grid", grid);
        v("slots", slots);
        v("retries", retries);
        v("byTint", byTint);
    }
    bool operator==(const AllTypes&) const = default;
    // GoogleTest finds this function by its name and argument type, and a failed comparison then
    // prints both records as JSON.
    friend void PrintTo(const AllTypes& r, std::ostream* os) { *os << ToJsonText(r); }
};

// Gives each field a value other than its default, so a field that was not written or not read
// makes the round trip fail.
AllTypes Filled() {
    AllTypes r;
    r.flag = true;
    r.count = -42;
    r.big = 9007199254740993;  // 2^53 + 1: no double holds it
    r.ratio = 0.1f;
    r.precise = 1.0 / 3.0;
    r.name = "say \"hi\"\n\xE2\x9C\x93";
    r.tint = Tint::Blue;
    r.inner = {5, "five"};
    r.ids = {3, 1, 2};
    r.words = {"a", "", "c"};
    r.flags = {true, false, true};
    r.inners = {{1, "one"}, {2, "two"}};
    r.grid = {{1, 2}, {}, {3}};
    r.slots = {7, 8, 9};
    // 19 goes in before 3 to show that entries keep the order they were added in and are not
    // sorted by key.
    r.retries.Set(19, 2);
    r.retries.Set(3, 1);
    r.byTint.Set(Tint::Green, {9, "nine"});
    return r;
}

struct Numbers {
    float f = 0.0f;
    double d = 0.0;
    template <class V>
    void Fields(V& v) {
        v("f", f);
        v("d", d);
    }
};

// Compares the stored bytes, because == takes 0.0 and -0.0 for equal and would miss a lost sign.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(JsonRecord, WritesTheFieldsInDeclaredOrder) {
    ExampleData data;
    data.level = 3;
    data.ids = {1, 2};
    EXPECT_EQ(ToJsonText(data), R"({"level":3,"name":"x","ids":[1,2]})");

    std::vector<std::string> keys;
    const OrderedJson json = ToJson(Filled());
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"flag", "count", "big", "ratio", "precise", "name", "tint", "inner", "ids",
                                              "words", "flags", "inners", "grid", "slots", "retries", "byTint"}));
    // The second argument is the indent: 1 puts the members on lines of their own with one space
    // in front.
    EXPECT_EQ(ToJsonText(Inner{}, 1), "{\n \"id\": -1,\n \"label\": \"inner\"\n}");
}

TEST(JsonRecord, EveryFieldTypeRoundTrips) {
    const AllTypes original = Filled();
    const std::string text = ToJsonText(original);
    AllTypes read;
    ASSERT_TRUE(FromJsonText(read, text));
    EXPECT_EQ(read, original);

    OrderedJson json = ToJson(original);
    EXPECT_EQ(json["tint"], 7);
    // Compared as text, since a detour through a double would turn the final 993 into 992.
    EXPECT_EQ(json["big"].dump(), "9007199254740993");
    // Widened to double, 0.1f would print as 0.10000000149011612. The text is the shortest one
    // that still gives the float back.
    EXPECT_EQ(json["ratio"].dump(), "0.1");
    EXPECT_EQ(json["flags"].dump(), "[true,false,true]");
    EXPECT_EQ(json["retries"].dump(), R"({"keys":[19,3],"values":[2,1]})");
    EXPECT_EQ(json["byTint"].dump(), R"({"keys":[2],"values":[{"id":9,"label":"nine"}]})");
    AllTypes fromJson;
    ASSERT_TRUE(FromJson(fromJson, json));
    EXPECT_EQ(fromJson, original);
}

TEST(JsonRecord, MissingKeysKeepTheirValuesAndUnknownKeysAreIgnored) {
    AllTypes r;
    // Keys match by exact case, so "Name" counts as unknown and name keeps "x". The inner object
    // has nothing but an unknown key and keeps both its defaults.
    ASSERT_TRUE(FromJsonText(r, R"({"unknown":{"deep":[1,{"x":2}]},"count":5,"Name":"case differs","inner":{"extra":1}})"));
    AllTypes expected;
    expected.count = 5;
    EXPECT_EQ(r, expected);

    // An empty object resets nothing: fields keep what the record held before, not the defaults of
    // the type.
    AllTypes loaded = Filled();
    ASSERT_TRUE(FromJsonText(loaded, "{}"));
    EXPECT_EQ(loaded, Filled());
}

TEST(JsonRecord, AValueOfTheWrongTypeKeepsThatFieldAndTheRestLoads) {
    // One field a line, with a value it cannot take: another JSON type, a fraction for an integer,
    // or a number out of range. For example 3000000000 is above the int limit of 2147483647,
    // 18446744073709551615 is above the 64-bit signed limit, and 1e39 is above the largest float,
    // about 3.4e38.
    const std::vector<std::string> wrong = {
        R"("flag":1)",          R"("flag":"true")",     R"("flag":null)",
        R"("count":"5")",       R"("count":2.5)",       R"("count":1e10)",
        R"("count":3000000000)", R"("count":true)",     R"("count":[1])",
        R"("count":{})",        R"("big":"1")",         R"("big":1.5)",
        R"("big":18446744073709551615)",                R"("ratio":"0.5")",
        R"("ratio":true)",      R"("ratio":null)",      R"("ratio":1e39)",
        R"("name":5)",          R"("name":null)",       R"("name":["a"])",
        R"("tint":"Blue")",     R"("tint":1.5)",        R"("inner":5)",
        R"("inner":"x")",       R"("inner":[])",        R"("ids":{"0":1})",
        R"("ids":3)",           R"("inners":{})",       R"("slots":7)",
        R"("retries":[1,2])",   R"("retries":{"keys":[1]})",
        R"("retries":{"keys":[1],"values":2})",         R"("retries":5)",
    };
    for (const std::string& field : wrong) {
        SCOPED_TRACE(field);
        AllTypes r;
        // The wrong value stands between two good ones, so the test sees that neither what comes
        // before it nor what comes after it in the text is lost.
        ASSERT_TRUE(FromJsonText(r, "{\"words\":[\"loaded\"]," + field + ",\"precise\":2.5}"));
        AllTypes expected;
        expected.words = {"loaded"};
        expected.precise = 2.5;
        EXPECT_EQ(r, expected);
    }
}

TEST(JsonRecord, NumbersAreReadWhenTheyFitTheField) {
    AllTypes r;
    // A number with a zero fraction, such as 3.0, fits an integer field, and whole numbers fit
    // float and double. The value for big is exactly the lowest one its type can hold.
    ASSERT_TRUE(FromJsonText(r, R"({"count":3.0,"big":-9223372036854775808,"ratio":2,"precise":-1,"tint":2})"));
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.ratio, 2.0f);
    EXPECT_EQ(r.precise, -1.0);
    EXPECT_EQ(r.tint, Tint::Green);
}

TEST(JsonRecord, NestedRecordsAreReadFieldByField) {
    AllTypes r;
    // List elements start from a default Inner. {"id":1} therefore gets the label "inner", the bad
    // id keeps -1 while its label loads, and {} is a full default. The 5 and the null are not
    // objects and drop out, so three of the five remain.
    ASSERT_TRUE(FromJsonText(
        r, R"({"inner":{"label":"only label"},"inners":[{"id":1},5,{"id":"bad","label":"L"},null,{}]})"));
    EXPECT_EQ(r.inner, (Inner{-1, "only label"}));
    EXPECT_EQ(r.inners, (std::vector<Inner>{{1, "inner"}, {-1, "L"}, {-1, "inner"}}));
}

TEST(JsonRecord, AWrongTypedListElementIsSkipped) {
    AllTypes r;
    // Start values other than zero show below which positions were kept.
    r.slots = {4, 5, 6};
    // In the growing lists a bad element drops out and later ones move up: of the eight ids 1, 3,
    // 5.0 and 6 remain. The rule also holds one level down, where [3, "y"] loses only its "y" and
    // stays in the grid as {3}.
    ASSERT_TRUE(FromJsonText(r, R"({
        "ids": [1, "2", 3, null, 4.5, 5.0, true, 6],
        "words": ["a", 1, "b", ["c"]],
        "flags": [true, 0, false, "true"],
        "grid": [[1, 2], "x", [3, "y"], []],
        "slots": [1, "x"]
    })"));
    EXPECT_EQ(r.ids, (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(r.words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(r.grid, (std::vector<std::vector<int>>{{1, 2}, {3}, {}}));
    // A fixed-size array keeps each position: a wrong or missing element keeps its value.
    EXPECT_EQ(r.slots, (std::array<int, 3>{1, 5, 6}));
    // The array has three places, so the fourth element is ignored and the read still succeeds.
    ASSERT_TRUE(FromJsonText(r, R"({"slots": [7, 8, 9, 10]})"));
    EXPECT_EQ(r.slots, (std::array<int, 3>{7, 8, 9}));
}

TEST(JsonRecord, SerializedDictionaryIsTwoParallelLists) {
    SerializedDictionary<int, int> d;
    d.Set(5, 50);
    d.Set(1, 10);
    d[5] = 55;  // a replaced entry keeps its place
    d[8];       // added with a default value
    EXPECT_EQ(d.Count(), 3u);
    EXPECT_TRUE(d.ContainsKey(8));
    int value = 0;
    EXPECT_TRUE(d.TryGetValue(1, value));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(d.TryGetValue(2, value));
    EXPECT_TRUE(d.Remove(8));
    EXPECT_FALSE(d.Remove(8));
    using Codec = engine::JsonCodec<SerializedDictionary<int, int>>;
    EXPECT_EQ(Codec::Write(d).dump(), R"({"keys":[5,1],"values":[55,10]})");

    struct Case {
        const char* json;
        std::vector<std::pair<int, int>> entries;
    };
    // Keys and values pair up by position, as far as the shorter list goes. A pair with one bad
    // half is dropped whole and the others do not shift: with keys 1, "x", 3, 4 and values 10, 20,
    // "y", 40, the 4 still meets 40. A repeated key keeps its first place and takes its last
    // value, so 1 becomes 30 and stays ahead of 2.
    const std::vector<Case> cases = {
        {R"({"keys":[1,2,3],"values":[10,20]})", {{1, 10}, {2, 20}}},   // more keys than values
        {R"({"keys":[1],"values":[10,20]})", {{1, 10}}},                // more values than keys
        {R"({"keys":[1,2,1],"values":[10,20,30]})", {{1, 30}, {2, 20}}},  // the later value wins
        {R"({"keys":[1,"x",3,4],"values":[10,20,"y",40]})", {{1, 10}, {4, 40}}},
        {R"({"keys":[],"values":[]})", {}},
        {R"({"values":[1],"keys":[2],"other":0})", {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AllTypes r;
        r.retries.Set(99, 99);  // replaced whole by what is read
        ASSERT_TRUE(FromJsonText(r, std::string("{\"retries\":") + c.json + "}"));
        // Copied in iteration order, so the comparison covers the order of the entries as well as
        // their contents.
        std::vector<std::pair<int, int>> entries(r.retries.begin(), r.retries.end());
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(JsonRecord, TextThatIsNotAJsonObjectLeavesTheRecordUnchanged) {
    // The last text begins with a complete object, yet count must stay -42 and not become 1: no
    // field may be set before the whole text has been accepted.
    for (const char* text : {"", "not json", "{\"count\":", "{\"count\":1,}", "[1,2,3]", "42", "\"text\"", "null",
                             "{\"count\":1} trailing"}) {
        SCOPED_TRACE(text);
        AllTypes r = Filled();
        EXPECT_FALSE(FromJsonText(r, text));
        EXPECT_EQ(r, Filled());
    }
    AllTypes r = Filled();
    EXPECT_FALSE(FromJson(r, OrderedJson::array({1, 2})));
    EXPECT_EQ(r, Filled());
}

TEST(JsonRecord, FloatsAndDoublesReadBackExactly) {
    // Copies the bits instead of converting the number, so a chosen or random pattern becomes
    // exactly that float.
    auto fromBits = [](std::uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    std::vector<float> floats = {0.1f, -0.0f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                 // whose shortest text reads as a double that rounds to a neighbouring float
                                 fromBits(0x15ae43fd), fromBits(0x95ae43fd)};
    std::vector<double> doubles = {0.1, -0.0, 1.0 / 3.0, std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min()};
    // The fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    // Random bit patterns spread over the whole range of exponents, very small values included.
    // NaN and infinity are left out because JSON has no number for them.
    while (floats.size() < 10000) {
        float f = fromBits(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) floats.push_back(f);
    }
    while (doubles.size() < 10000) {
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) doubles.push_back(d);
    }
    // Both lists were filled to 10000 values, so one index serves for both.
    for (size_t i = 0; i < floats.size(); ++i) {
        Numbers written{floats[i], doubles[i]};
        Numbers read;
        ASSERT_TRUE(FromJsonText(read, ToJsonText(written)));
        ASSERT_TRUE(SameBits(read.f, written.f)) << ToJsonText(written);
        ASSERT_TRUE(SameBits(read.d, written.d)) << ToJsonText(written);
    }
    EXPECT_EQ(ToJsonText(Numbers{0.1f, 0.1}), R"({"f":0.1,"d":0.1})");

    // Values that are not finite are written as null. Null is a wrong type for a number field, so
    // reading it back keeps the 1.5 and 2.5 already there.
    Numbers notFinite{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    EXPECT_EQ(ToJsonText(notFinite), R"({"f":null,"d":null})");
    Numbers read{1.5f, 2.5};
    ASSERT_TRUE(FromJsonText(read, ToJsonText(notFinite)));
    EXPECT_EQ(read.f, 1.5f);
    EXPECT_EQ(read.d, 2.5);
}

TEST(JsonRecord, BadTextInsideAStringOrDeepNestingDoesNotThrow) {
    ExampleData data;
    data.name = "bad \xFF\xFE utf-8";
    std::string text;
    ASSERT_NO_THROW(text = ToJsonText(data));
    ExampleData read;
    ASSERT_TRUE(FromJsonText(read, text));
    EXPECT_EQ(read.name, "bad \xEF\xBF\xBD\xEF\xBF\xBD utf-8");  // each bad byte became U+FFFD

    // The outer object is one level, so depth - 1 brackets make up the rest. Depth 3 gives
    // {"unknown":[["[{"]],"level":4}, where the innermost "[{" is a string.
    auto nested = [](int depth, int level) {
        return "{\"unknown\":" + std::string(depth - 1, '[') + "\"[{\"" + std::string(depth - 1, ']') +
               ",\"level\":" + std::to_string(level) + "}";
    };
    ASSERT_TRUE(FromJsonText(read, nested(engine::MaxJsonDepth, 4)));  // brackets inside a string don't count
    EXPECT_EQ(read.level, 4);
    // One level too many is enough to refuse the text, and level stays 4 although the text says 5.
    // At 100000 levels, reading by plain recursion could run out of stack.
    for (int depth : {engine::MaxJsonDepth + 1, 100000}) {
        EXPECT_FALSE(FromJsonText(read, nested(depth, 5))) << depth;
        EXPECT_EQ(read.level, 4);
    }
    EXPECT_FALSE(FromJsonText(read, std::string(100000, '[')));
}
