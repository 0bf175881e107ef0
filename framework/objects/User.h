#pragma once

#include "values/GlobalAddress.h"
#include "values/VexString.h"

#include <cstdint>
#include <map>

namespace TQ2 {

// A user of a device: a login turns name and password into a session whose
// id is the user's id in its table.
class User
{
public:
    User() = default;
    User(const VexString& name, const VexString& password, std::uint32_t maxSessions = 0xFFFFFFFFu)
        : m_name(name)
        , m_password(password)
        , m_maxSessions(maxSessions)
    { }
    virtual ~User() = default;

    const VexString& getName() const { return m_name; }
    std::uint32_t getMaxSessions() const { return m_maxSessions; }
    std::uint32_t getOpenSessions() const { return m_openSessions; }

    // One more open session when the password matches and the limit allows.
    bool login(const VexString& password);
    void logout();

private:
    VexString m_name;
    VexString m_password;
    std::uint32_t m_maxSessions = 0xFFFFFFFFu;
    std::uint32_t m_openSessions = 0;
};

// The users of a device by 16-bit id.
class UserTable
{
public:
    UserTable() = default;

    // The shared table of devices without their own: the built-in user
    // under id 1, whose credentials are a setting (see setBuiltInUserCredentials).
    static UserTable withBuiltInUser();

    // Session 0 when the password is wrong or the user has no session left;
    // UserNotFoundException for a name the table does not hold.
    Session login(const VexString& name, const VexString& password);
    // Sessions 0 and 1 are ignored.
    void releaseSession(const Session& session);
    User& getUser(std::uint16_t id);
    std::uint16_t getUserId(const VexString& name) const;
    // Under a new id above every id in use; never 0 (no rights) or 1 (every
    // right): an empty table starts at 2. TQ2Exception when 0xFFFF is taken.
    User& addUser(const User& user);
    bool hasSession(std::uint16_t sessionId) const;
    std::size_t size() const { return m_users.size(); }

private:
    std::map<std::uint16_t, User> m_users;
};

// The name and password of the built-in user of the shared default table.
// An embedding program may set them before the table is first used; they
// are never logged or shown.
void setBuiltInUserCredentials(const VexString& name, const VexString& password);

// The table shared by devices without a user table of their own.
UserTable& sharedDefaultUserTable();

} // namespace TQ2
