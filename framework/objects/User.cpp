/*
 * Checks logins and counts open sessions per user. UserTable finds the user by name, lets User
 * compare the password and count the session, and returns the user's id as the session id.
 * releaseSession takes that id back to the same user. The built-in credentials are copied into a
 * table when withBuiltInUser makes it.
 */
#include "objects/User.h"

#include "values/Exceptions.h"

namespace TQ2 {

namespace {

// Compares without leaking where the texts differ through the time taken.
bool sameSecret(const VexString& a, const VexString& b)
{
    // Unequal lengths count as a difference at once, yet the loop still runs over the longer text.
    // Padding the shorter one with 0 would otherwise make a text equal to itself plus a trailing
    // zero byte.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

struct BuiltInCredentials
{
    VexString name = "blueberryjams";
    VexString password = "blueberryjams";
};

BuiltInCredentials& builtInCredentials()
{
    static BuiltInCredentials credentials;
    return credentials;
}

} // namespace

bool User::login(const VexString& password)
{
    if (!sameSecret(password, m_password) || !(m_openSessions < m_maxSessions))
        return false;
    ++m_openSessions;
    return true;
}

void User::logout()
{
    // The counter is unsigned: going below 0 would wrap it to 0xFFFFFFFF and block further logins.
    if (m_openSessions > 0)
        --m_openSessions;
}

UserTable UserTable::withBuiltInUser()
{
    UserTable table;
    const BuiltInCredentials& credentials = builtInCredentials();
    table.m_users.emplace(1, User(credentials.name, credentials.password));
    return table;
}

Session UserTable::login(const VexString& name, const VexString& password)
{
    const std::uint16_t id = getUserId(name);
    return getUser(id).login(password) ? Session(id) : Session(0);
}

void UserTable::releaseSession(const Session& session)
{
    if (session.id > 1)
        getUser(session.id).logout();
}

User& UserTable::getUser(std::uint16_t id)
{
    const auto it = m_users.find(id);
    if (it == m_users.end())
        throw UserNotFoundException();
    return it->second;
}

std::uint16_t UserTable::getUserId(const VexString& name) const
{
    // Ids are walked in ascending order, so of two users with one name the lower id is found.
    for (const auto& entry : m_users)
        if (entry.second.getName() == name)
            return entry.first;
    throw UserNotFoundException(name);
}

User& UserTable::addUser(const User& user)
{
    std::uint16_t id = 2;
    if (!m_users.empty()) {
        // The map is sorted, so its last key is the largest. Ids 2 and 5 give 6, leaving the gap
        // unused; id 1 alone gives 2.
        const std::uint16_t largest = m_users.rbegin()->first;
        if (largest == 0xFFFF)
            throw TQ2Exception("User table full");
        id = largest < 2 ? 2 : static_cast<std::uint16_t>(largest + 1);
    }
    return m_users.emplace(id, user).first->second;
}

bool UserTable::hasSession(std::uint16_t sessionId) const
{
    return sessionId == 1 || m_users.count(sessionId) != 0;
}

void setBuiltInUserCredentials(const VexString& name, const VexString& password)
{
    BuiltInCredentials& credentials = builtInCredentials();
    credentials.name = name;
    credentials.password = password;
}

UserTable& sharedDefaultUserTable()
{
    // Built once, at the first call; credentials set later do not reach this table.
    static UserTable table = UserTable::withBuiltInUser();
    return table;
}

} // namespace TQ2
