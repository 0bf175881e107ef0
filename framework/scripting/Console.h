#pragma once

#include "objects/ObjectCallback.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSubscriptionKey.h"
#include "scripting/SubStringRef.h"
#include "values/GlobalAddress.h"
#include "values/VexString.h"

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TQ2 {

class ConsoleCallback;
class ConsoleExtension;
class ConsoleLock;
class DataBlock;
class DataBlockProvider;
class DataBlockProviderRegistry;
class UserTable;
class VexInterface;

// One text session over a device's object tree: the path resolver of the
// application, and a command shell with its scopes, subscriptions, locks,
// registered devices, login and storage transfer.
class Console : public ObjectCallbackOwner
{
public:
    Console(VexInterface* own, bool queueOutput);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void callbackDestroyed(ObjectCallback* callback) override;
    // Queued when output queueing is on, dropped otherwise.
    virtual void write(const std::string& line);
    bool takeOutput(std::string& line);

    // Clears both scopes and roots them at the registered devices or at the
    // own device.
    void setDevicesRoot(bool on);
    bool isDevicesRoot() const { return m_devicesRoot; }
    // Replaces an interface registered under the same device id.
    void addInterface(VexInterface* interface);
    std::size_t removeInterface(VexInterface* interface);
    // TQ2Exception "Device not found" for an id the console does not know.
    VexInterface* getInterface(std::uint32_t deviceId) const;
    // Ascending device id, the own device included.
    const std::map<std::uint32_t, VexInterface*>& getInterfaces() const { return m_interfaces; }
    std::uint32_t getDeviceId() const { return m_deviceId; }
    ConsoleAddress* getAddress() { return &m_address; }
    const ConsoleAddress* getAddress() const { return &m_address; }
    // A table switches security on: no rights until a login.
    void setUserTable(UserTable* table);
    bool hasUserTable() const { return m_userTable != nullptr; }
    // A registry switches the storage commands on.
    void setStorage(DataBlockProviderRegistry* storage) { m_storage = storage; }
    // The most that lines waiting for "play" may hold, in bytes of text
    // (each line counted with its queue entry); a line past it is refused
    // and the queue kept.
    void setPauseQueueLimit(std::size_t bytes) { m_pauseQueueLimit = bytes; }
    static constexpr std::size_t defaultPauseQueueLimit = 16u * 1024u * 1024u;
    // 1 finds and lists children by name, 0 by number.
    std::uint8_t getNameMode() const { return m_nameMode; }
    void setNameMode(std::uint8_t mode)
    {
        m_nameMode = mode;
        bumpRevision();
    }

    const std::string& getRootPrefix() const { return m_rootPrefix; }
    const std::string& getSeparator() const { return m_separator; }
    const std::string& getQuote() const { return m_quote; }

    // Fills the path from the text, always from the root; fails with the
    // ConsoleException of the first name it cannot find, leaving the
    // elements found before it. A path this console filled from the same
    // text is kept as it is while neither the device nor the console has
    // changed since.
    void resolvePath(const std::string& text, ConsolePath& path);
    void splitPath(const SubStringRef& token, std::vector<SubStringRef>& tokens) const;
    // ".." goes up, the root prefix goes to the root, other names go down.
    void changeScope(const std::string& text);
    void changeScope(const SubStringRef& text);
    std::string getScopeText() const { return printPath(m_scope); }
    std::string printPath(const ConsolePath& path) const;
    // Into a buffer the caller reuses.
    void printPath(const ConsolePath& path, std::string& text) const;
    void saveScope();
    void restoreScope();
    ConsolePath& getScope() { return m_scope; }
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values);

    void addExtension(ConsoleExtension* extension);
    void removeExtension(ConsoleExtension* extension);
    void addExtensions(const std::list<ConsoleExtension*>& extensions);
    void removeExtensions(const std::list<ConsoleExtension*>& extensions);

    // What the console's path elements file: subscriptions and asynchronous
    // gets by key, locks in the order made. The console owns them all.
    using CallbackMap = std::map<ConsoleSubscriptionKey, std::unique_ptr<ConsoleCallback>>;
    const CallbackMap& getSubscriptions() const { return m_subscriptions; }
    const CallbackMap& getAsyncGets() const { return m_asyncGets; }
    const std::list<std::unique_ptr<ConsoleLock>>& getLocks() const { return m_locks; }
    ConsoleCallback* findSubscription(const ConsoleSubscriptionKey& key) const;
    ConsoleCallback* findAsyncGet(const ConsoleSubscriptionKey& key) const;
    ConsoleCallback* fileSubscription(std::unique_ptr<ConsoleCallback> callback);
    ConsoleCallback* fileAsyncGet(std::unique_ptr<ConsoleCallback> callback);
    void deleteSubscription(const ConsoleSubscriptionKey& key);
    void deleteAsyncGet(const ConsoleSubscriptionKey& key);
    ConsoleLock* fileLock(std::unique_ptr<ConsoleLock> lock);
    // The first lock of that name; nothing when there is none.
    void deleteLock(const std::string& name);
    bool hasLock(const std::string& name) const;
    void clearSubscriptions();

    // Runs one command line and answers it; lines that come later without a
    // command wait in the output queue.
    std::string execute(const std::string& line);
    // Every line of the file or text in the scope of the start path; the
    // caller's scope is kept and the replies are dropped.
    void runFile(const std::string& fileName, const std::string& startPath);
    void runText(const std::string& text, const std::string& startPath);
    // Words: blanks separate, quotes group, a line feed ends the line.
    static void tokenize(const std::string& line, std::vector<SubStringRef>& tokens);

private:
    // A successful resolution, kept so that the same text resolves again
    // without lookups while neither the device nor the console has changed.
    struct Remembered
    {
        std::string text;
        std::uint64_t deviceRevision = 0;
        std::uint64_t revision = 0;
        std::uint16_t session = 0;
        // A ".." piece: a scope change would go up where a path looks it up.
        bool climbs = false;
        // Unique in the process, 0 for an empty slot.
        std::uint64_t serial = 0;
        std::uint64_t hash = 0;
        std::unique_ptr<ConsolePath> path;
    };
    // Pairs of slots, a text's pair chosen by its hash: a console that names
    // a few dozen texts over and over keeps most of them.
    static constexpr std::size_t rememberedPairs = 16;
    static constexpr std::size_t rememberedCount = 2 * rememberedPairs;

    // Every change of what the console may name or see: login, session,
    // name mode, root, registered devices.
    void bumpRevision() { ++m_revision; }
    bool isCurrent(const Remembered& remembered, std::uint64_t deviceRevision) const;
    // The resolution behind resolvePath. Without allowClimbs a text with a
    // ".." piece is left alone and false returned, the path unchanged.
    bool resolveText(const SubStringRef& text, ConsolePath& path, bool allowClimbs);
    void resolveFromRoot(ConsolePath& path);
    void remember(
        const SubStringRef& text, std::uint64_t hash, ConsolePath& path, std::uint64_t deviceRevision, bool climbs);
    void rootScopes();
    static void copyScope(const ConsolePath& from, ConsolePath& to);
    // The interpreter's parts.
    bool runStorageTransfer(const std::string& line, std::string& reply);
    void runCommand(int code, const std::string& line);
    void runPathCommand(int code);
    // The reply: the command word, then the quoted path text.
    void quotePathText(const char* command, const std::string& quotedText);
    void quote(const std::string& text, std::string& quoted) const;
    void listScope(ConsolePathElement& top, const std::string& text, bool withValues);
    bool startsAtRoot(const SubStringRef& text) const;
    void runPlay();
    void runConnect();
    // The provider a storage command names, or none with the reply set.
    DataBlockProvider* storageProvider(
        std::size_t wordCount, const char* usage, const char* refused, std::string& blockName);
    void runWrite();
    void runRead();
    void runHelp();
    void listSubscriptions();
    void runLines(std::istream& in, const std::string& startLine);
    std::string word(std::size_t index) const;
    void closeBlock();

    std::uint8_t m_nameMode = 1;
    std::string m_rootPrefix = "\\\\";
    std::string m_separator = "\\";
    std::string m_quote = "\"";
    ConsolePath m_scope;
    ConsolePath m_savedScope;
    bool m_scopeSaved = false;
    bool m_queueOutput;
    bool m_devicesRoot = false;
    std::deque<std::string> m_output;
    VexInterface* m_own;
    std::map<std::uint32_t, VexInterface*> m_interfaces;
    std::uint32_t m_deviceId;
    UserTable* m_userTable = nullptr;
    // The console's requester; held by value, it lives as long as the console.
    ConsoleAddress m_address;
    std::vector<SubStringRef> m_pathTokens;
    std::list<ConsoleExtension*> m_extensions;
    CallbackMap m_subscriptions;
    CallbackMap m_asyncGets;
    std::list<std::unique_ptr<ConsoleLock>> m_locks;
    bool m_paused = false;
    std::deque<std::string> m_pausedLines;
    std::size_t m_pausedBytes = 0;
    std::size_t m_pauseQueueLimit = defaultPauseQueueLimit;
    std::map<std::string, int, std::less<>> m_words;
    std::vector<SubStringRef> m_tokens;
    VexString m_reply;
    VexString m_pathText;
    std::string m_quotedPathText;
    std::unique_ptr<DataBlock> m_block;
    DataBlockProviderRegistry* m_storage = nullptr;
    std::uint32_t m_toWrite = 0;
    // What the running write has stored so far.
    std::uint32_t m_written = 0;
    std::uint32_t m_toRead = 0;
    std::uint64_t m_revision = 0;
    std::array<Remembered, rememberedCount> m_remembered;
    // Where path commands with a path from the root resolve, the scope left
    // alone; its text as printed for the resolution it holds.
    ConsolePath m_commandPath;
    ConsolePath::Resolution m_printedResolution;
    VexString m_commandPathText;
    std::string m_quotedCommandPathText;
};

} // namespace TQ2
