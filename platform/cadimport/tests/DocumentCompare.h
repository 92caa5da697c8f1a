/*
 * Checks two parsed documents for equality through GoogleTest expectations. expectSameDocument is
 * the entry point: it compares the shared pools of names, strings and numbers first, then
 * entities, then hatches, dimensions, layers, blocks and layouts. Where elements are visited by
 * index, ASSERT_EQ on the sizes comes first and leaves the function on a mismatch, so the loop
 * after it cannot read past the shorter vector. Entities are turned into text, so that a failure
 * shows two readable lines instead of two structs.
 */
#pragma once

#include "DxfDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Two documents read from one drawing are the same model: every table, block, layout, entity and the
// numbers behind each, compared field by field (numbers bit for bit, so NaN equals NaN).
namespace documentcompare {

// Compares memory, not values: a NaN matches a NaN of the same bits, while 0.0 and -0.0 differ,
// which operator== would judge the other way round.
inline bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // An empty vector may hand out a null data(), which memcmp must not be given even for zero
    // bytes, hence the test for empty.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Compares whole Vec2 objects as bytes, so it depends on Vec2 holding nothing but its numbers:
// padding bytes could make equal points differ.
inline bool sameBits(const std::vector<wqcad::Vec2>& a, const std::vector<wqcad::Vec2>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(wqcad::Vec2)) == 0);
}

// Entities count as equal when these texts are equal, so a field added to Entity is compared only
// once it is added here.
inline std::string entityText(const wqcad::DxfDocument& d, size_t i)
{
    const wqcad::Entity& e = d.entities[i];
    std::string s =
        "#" + std::to_string(i) + " " + d.name(e.typeName) + " handle " + std::to_string(e.handle);
    s += " flags " + std::to_string(e.flags) + " aci " + std::to_string(e.aci) + " weight " +
         std::to_string(e.lineWeight) + " rgb " + std::to_string(e.trueColor) + " layer " + d.name(e.layer);
    // A negative line type is no index into the names, so its number is printed and different
    // negative values stay distinct.
    s += " ltype " + (e.lineType >= 0 ? d.name(e.lineType) : std::to_string(e.lineType)) + " ltscale " +
         std::to_string(e.lineTypeScale);
    s += " str " + (e.str >= 0 ? d.strings[static_cast<size_t>(e.str)] : std::string("-"));
    s += " str2 " + (e.str2 >= 0 ? d.name(e.str2) : std::string("-"));
    s += " owner " + std::to_string(e.owner) + " xdict " + std::to_string(e.xdict);
    // Prints where the entity's numbers start in the pool and how many there are; the numbers
    // themselves are compared once, as whole pools, in expectSameDocument.
    s += " reals " + std::to_string(e.real0) + "+" + std::to_string(e.realCount);
    s += " ints " + std::to_string(e.int0) + "+" + std::to_string(e.intCount);
    char ext[96];
    // 17 significant digits tell any two different doubles apart. Each takes at most 24
    // characters, so the text needs at most 79 and the terminator, within the 96 of the buffer.
    std::snprintf(ext, sizeof ext, " ext %.17g %.17g %.17g", e.extrusionXY.x, e.extrusionXY.y, e.extrusionZ);
    return s + ext;
}

inline void expectSameHatch(const wqcad::HatchDef& a, const wqcad::HatchDef& b, size_t i)
{
    SCOPED_TRACE("hatch " + std::to_string(i));
    EXPECT_EQ(a.solid, b.solid);
    EXPECT_EQ(a.patternName, b.patternName);
    EXPECT_EQ(a.seedCount, b.seedCount);
    ASSERT_EQ(a.loops.size(), b.loops.size());
    for (size_t k = 0; k < a.loops.size(); ++k)
        EXPECT_TRUE(sameBits(a.loops[k], b.loops[k])) << "loop " << k;
    EXPECT_EQ(a.patternLines.size(), b.patternLines.size());
    EXPECT_TRUE(sameBits(a.patternStarts, b.patternStarts));
    EXPECT_TRUE(sameBits(a.patternEnds, b.patternEnds));
}

inline void expectSameDimension(const wqcad::DimensionDef& a, const wqcad::DimensionDef& b, size_t i)
{
    SCOPED_TRACE("dimension " + std::to_string(i));
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.overrides, b.overrides);
    EXPECT_EQ(a.overrideStrings, b.overrideStrings);
    // Compares p10 and the five Vec2 that follow it in memory, so DimensionDef must keep its six
    // points next to each other.
    EXPECT_EQ(std::memcmp(&a.p10, &b.p10, sizeof(wqcad::Vec2) * 6), 0);
    EXPECT_EQ(a.angle, b.angle);
}

inline void expectSameDocument(const wqcad::DxfDocument& a, const wqcad::DxfDocument& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.codePage, b.codePage);
    EXPECT_EQ(a.utf8, b.utf8);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.strings, b.strings);
    // EXPECT_TRUE with the two sizes keeps a failure short; it does not print the pools.
    EXPECT_TRUE(sameBits(a.reals, b.reals)) << a.reals.size() << " against " << b.reals.size() << " reals";
    EXPECT_EQ(a.ints, b.ints);
    ASSERT_EQ(a.entities.size(), b.entities.size());
    for (size_t i = 0; i < a.entities.size(); ++i) {
        const std::string ea = entityText(a, i), eb = entityText(b, i);
        if (ea != eb) {
            ADD_FAILURE() << "first differing entity:\n  " << ea << "\n  " << eb;
            // Stops at the first difference: entity texts hold pool offsets, so one entity with an
            // extra number would make those after it differ as well.
            break;
        }
    }
    ASSERT_EQ(a.hatches.size(), b.hatches.size());
    for (size_t i = 0; i < a.hatches.size(); ++i)
        expectSameHatch(a.hatches[i], b.hatches[i], i);
    ASSERT_EQ(a.dimensions.size(), b.dimensions.size());
    for (size_t i = 0; i < a.dimensions.size(); ++i)
        expectSameDimension(a.dimensions[i], b.dimensions[i], i);
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t i = 0; i < a.layers.size(); ++i)
        EXPECT_EQ(a.layers[i].name, b.layers[i].name);
    EXPECT_EQ(a.layerIndex, b.layerIndex);
    EXPECT_EQ(a.lineTypeIndex, b.lineTypeIndex);
    EXPECT_EQ(a.styleIndex, b.styleIndex);
    EXPECT_EQ(a.dimStyleIndex, b.dimStyleIndex);
    EXPECT_EQ(a.blockRecords, b.blockRecords);
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (size_t i = 0; i < a.blocks.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i) + " " + a.blocks[i].name);
        EXPECT_EQ(a.blocks[i].name, b.blocks[i].name);
        EXPECT_EQ(a.blocks[i].record, b.blocks[i].record);
        EXPECT_EQ(a.blocks[i].baseX, b.blocks[i].baseX);
        EXPECT_EQ(a.blocks[i].entities, b.blocks[i].entities);
    }
    EXPECT_EQ(a.blockIndex, b.blockIndex);
    EXPECT_EQ(a.topLevel, b.topLevel);
    ASSERT_EQ(a.layouts.size(), b.layouts.size());
    for (size_t i = 0; i < a.layouts.size(); ++i) {
        SCOPED_TRACE("layout " + a.layouts[i].name);
        EXPECT_EQ(a.layouts[i].name, b.layouts[i].name);
        EXPECT_EQ(a.layouts[i].blockRecord, b.layouts[i].blockRecord);
        EXPECT_EQ(a.layouts[i].entities, b.layouts[i].entities);
    }
}

} // namespace documentcompare
