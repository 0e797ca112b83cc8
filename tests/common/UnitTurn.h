#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vqtest
{
/** A turn of a knob on the unit, answered by an echoing host: how many values, how far apart, and how late
    the host echoes each set request. */
struct UnitTurn
{
    using Milliseconds = std::chrono::milliseconds;

    int numValues;
    Milliseconds spacing;
    Milliseconds echoDelay;

    int codeOf (int k) const { return 10 + k; }
    int lastCode() const { return codeOf (numValues - 1); }
    Milliseconds length() const { return spacing * numValues; }

    /** From prompt to far later than a second of turning: 60 values 10 ms apart and 110 values 5 ms apart. */
    static std::vector<UnitTurn> atEveryEchoDelay()
    {
        std::vector<UnitTurn> turns;

        for (const auto delay : { 0, 15, 40, 250, 400, 600, 1000 })
            for (const auto& [numValues, spacing] : { std::pair (60, 10), std::pair (110, 5) })
                turns.push_back ({ numValues, Milliseconds (spacing), Milliseconds (delay) });

        return turns;
    }

    static std::string nameOf (const testing::TestParamInfo<UnitTurn>& info)
    {
        return std::to_string (info.param.numValues) + "valuesEvery" + std::to_string (info.param.spacing.count()) +
               "msEchoed" + std::to_string (info.param.echoDelay.count()) + "msLate";
    }
};

inline void PrintTo (const UnitTurn& turn, std::ostream* os)
{
    *os << UnitTurn::nameOf ({ turn, 0 });
}
} // namespace vqtest
