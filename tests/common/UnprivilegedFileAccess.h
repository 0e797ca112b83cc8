#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace vqtest
{
/** While it lives, the calling thread's files are opened with the access of the user "nobody" when the
    process runs as root: a change of the file-system user ID from root drops the capabilities that pass
    by permissions, for this thread only, and changing it back restores them. */
class UnprivilegedFileAccess
{
public:
    static constexpr uid_t nobody = 65534;

    UnprivilegedFileAccess()
    {
        if (geteuid() == 0)
        {
            setfsgid ((gid_t) nobody);
            setfsuid (nobody);
        }
    }

    ~UnprivilegedFileAccess()
    {
        if (geteuid() == 0)
        {
            setfsuid (0);
            setfsgid (0);
        }
    }

    /** Whether permissions bind the thread's file access; setfsuid answers the ID in force when asked
        to take one it cannot. */
    bool bindsPermissions() const { return geteuid() != 0 || setfsuid ((uid_t) -1) == (int) nobody; }
};
} // namespace vqtest
