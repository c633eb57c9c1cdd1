#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Holds the calling thread to file permissions as they are written, even when
// the tests run as root: while this lives, the capabilities that let root read
// and search past permissions are out of the thread's effective set, so a file
// of mode 0200 cannot be read. A user who lacks them is held to permissions
// anyway, and then nothing changes.
class ConPermisosDeUsuario
{
public:
    ConPermisosDeUsuario()
    {
        if (::syscall(SYS_capget, &m_cabecera, m_antes) != 0)
            return;
        __user_cap_data_struct sinSaltar[2] = {m_antes[0], m_antes[1]};
        sinSaltar[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_quitadas = ::syscall(SYS_capset, &m_cabecera, sinSaltar) == 0;
    }
    ~ConPermisosDeUsuario()
    {
        if (m_quitadas)
            ::syscall(SYS_capset, &m_cabecera, m_antes);
    }
    ConPermisosDeUsuario(const ConPermisosDeUsuario &) = delete;
    ConPermisosDeUsuario &operator=(const ConPermisosDeUsuario &) = delete;

    // Whether permissions hold for this thread now.
    bool valen() const { return ::geteuid() != 0 || m_quitadas; }

private:
    __user_cap_header_struct m_cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_antes[2]{};
    bool m_quitadas = false;
};
