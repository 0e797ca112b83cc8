#include "AAX_CSetRequests.h"

#include <algorithm>

namespace
{
// Answered requests are dropped from the front only now and then, so that a long run costs no move per echo.
constexpr size_t compactAfter = 64;
} // namespace

void AAX_CSetRequests::Add (double normalizedValue)
{
    const std::lock_guard<std::mutex> guard (mLock);
    mValues.push_back (normalizedValue);
}

void AAX_CSetRequests::Withdraw (double normalizedValue)
{
    const std::lock_guard<std::mutex> guard (mLock);
    const auto newest = std::find (mValues.rbegin(), mValues.rend() - std::ptrdiff_t (mFirst), normalizedValue);

    if (newest != mValues.rend() - std::ptrdiff_t (mFirst))
        mValues.erase (std::next (newest).base());
}

bool AAX_CSetRequests::TakeEcho (double normalizedValue)
{
    const std::lock_guard<std::mutex> guard (mLock);

    if (mFirst == mValues.size() || mValues[mFirst] != normalizedValue)
        return false;

    if (++mFirst == mValues.size())
    {
        mValues.clear();
        mFirst = 0;
    }
    else if (mFirst >= compactAfter && mFirst * 2 >= mValues.size())
    {
        mValues.erase (mValues.begin(), mValues.begin() + std::ptrdiff_t (mFirst));
        mFirst = 0;
    }

    return true;
}
