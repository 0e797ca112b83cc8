#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

/** The set requests one parameter has posted to the host and the host has not echoed yet, oldest first.

    The host answers every set request with an update of the value it was asked for, in the order asked,
    on a thread of its own and maybe long after; its own changes come through the same update. An update
    of the oldest request's value is that request's echo; any other is a change of the host's. No request
    is forgotten however late its echo comes.
*/
class AAX_CSetRequests
{
public:
    /** Called before the request is posted: the host may echo it inside the post. */
    void Add (double normalizedValue);

    /** The newest request of that value, whose post failed: no echo of it will come. */
    void Withdraw (double normalizedValue);

    /** Whether an update of this value is the echo of the oldest request; if so, that request is answered. */
    bool TakeEcho (double normalizedValue);

private:
    std::mutex mLock;
    std::vector<double> mValues; // from mFirst on, under mLock
    size_t mFirst = 0;
};
