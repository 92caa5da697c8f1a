/*
 * Checks that the text returned by what() is put together only on request, from the throw site and
 * the message, and that it survives copying.
 */
#include "KVXException.h"

#include <gtest/gtest.h>

namespace {

// Throw sites that want a what text build it.
class DescribedException : public KVXException
{
public:
    using KVXException::KVXException;
    void describe() { toWhatString(); }
};

} // namespace

TEST(KVXExceptionTest, WhatTextJoinsTheThrowSite)
{
    DescribedException e("bad");
    // The labels and values are joined without separators, so "a" runs straight into "func".
    e.initBaseInfo("a", "f", 7);
    EXPECT_STREQ(e.what(), "");
    e.describe();
    EXPECT_STREQ(e.what(), "file : afunc : fline : 7msg : bad");
}

TEST(KVXExceptionTest, DefaultsAndCopies)
{
    DescribedException e("m");
    e.describe();
    EXPECT_STREQ(e.what(), "file : unknow filefunc : unknow funcline : -1msg : m");

    try {
        KVXException thrown("parse");
        thrown.initBaseInfo(__FILE__, "fn", 3);
        throw thrown;
    } catch (const KVXException& caught) {
        EXPECT_STREQ(caught.what(), ""); // nobody built the text
    }

    DescribedException copy = e;
    EXPECT_STREQ(copy.what(), e.what());
    // Assignment must replace the message "x" along with the text already built.
    DescribedException other("x");
    other = e;
    EXPECT_STREQ(other.what(), e.what());
}
