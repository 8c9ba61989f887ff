// Tolerant comparisons for the math tests.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EQuat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they must stay in the
// namespace of their types; the failure messages of Near go through them too, by way of
// PrintToString.
inline void PrintTo(const EVec3& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline void PrintTo(const EVec4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

inline void PrintTo(const EQuat& q, std::ostream* os)
{
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline void PrintTo(const EMat4& m, std::ostream* os)
{
    for (int r = 0; r < 4; ++r)
        *os << "[" << m.m[r][0] << " " << m.m[r][1] << " " << m.m[r][2] << " " << m.m[r][3] << "]";
}

// Returns an AssertionResult so that a test can wrap the call in EXPECT_TRUE and still see both
// values when it fails.
inline testing::AssertionResult Near(const EVec3& a, const EVec3& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
    {
        // The comparison is negated rather than written as > so that a NaN component counts as a
        // failure; a difference equal to the tolerance passes.
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult Near(const EVec4& a, const EVec4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
    {
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
    return testing::AssertionSuccess();
}

// Compares component by component, so q and -q do not match although they stand for the same
// rotation.
inline testing::AssertionResult Near(const EQuat& a, const EQuat& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
    {
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult Near(const EMat4& a, const EMat4& b, float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Stops at the first element out of tolerance in row order and names its row and
            // column ahead of the two matrices.
            if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= tolerance))
                return testing::AssertionFailure() << "at (" << r << ", " << c << "): " << testing::PrintToString(a)
                                                   << " vs " << testing::PrintToString(b);
        }
    }
    return testing::AssertionSuccess();
}
