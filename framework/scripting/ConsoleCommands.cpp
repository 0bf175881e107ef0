// The console's command interpreter: tokenising, the commands and the
// storage transfer.
#include "scripting/Console.h"

#include "objects/User.h"
#include "objects/VexInterface.h"
#include "scripting/ConsoleCallback.h"
#include "scripting/ConsoleExtension.h"
#include "scripting/ConsoleLock.h"
#include "scripting/ConsolePathElement.h"
#include "scripting/ScriptOutput.h"
#include "values/DataBlock.h"
#include "values/DataBlockProvider.h"
#include "values/DataBlockProviderRegistry.h"
#include "values/Exceptions.h"
#include "values/ValueText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace TQ2 {

namespace {

// Codes that runCommand dispatches on. A code without a case there, such as one of the gaps in the
// numbering, falls to its default and does nothing.
enum Command
{
    Exit = 0,
    List = 1,
    ListNames = 2,
    ChangeScope = 3,
    Get = 4,
    AsyncGet = 5,
    Set = 6,
    Acknowledge = 7,
    Bump = 8,
    Subscribe = 9,
    SubscribeThrottled = 11,
    Unsubscribe = 13,
    Subscriptions = 15,
    Pause = 16,
    Play = 17,
    Lock = 18,
    Unlock = 19,
    Locks = 20,
    Help = 21,
    Connect = 23,
    Write = 24,
    Read = 26,
    Unknown = 28
};

// The largest block a storage write may leave: a larger declared length is
// refused before a block is made, a line that would grow the block past it
// ends the transfer.
constexpr std::uint32_t largestWrite = 16u * 1024u * 1024u;
// A storage read hands out at most this much per line.
constexpr std::uint32_t readChunk = 1000;

const char* const helpLines[]
    = { "exit  : Exit console", "ls    : List children. Names and values", "lc    : List children. Names only",
          "cd    : Change scope", "get   : Get value", "set   : Set value", "bump  : Bump value",
          "sub   : Subscribe to value", "subr  : Subscribe to value with throttling", "unsub : Unsubscribe from value",
          "subs  : List all subscriptions", "pause : Pause command execution. Validation disabled",
          "play  : Enable command execution. Validation enabled", "lock  : Lock an SV", "unlock  : Unlock an SV",
          "locks  : Display SV locks", "asyncget : asynchronous get", "connect : user login" };

enum CharClass
{
    Blank,
    LineFeed,
    DoubleQuote,
    SingleQuote,
    Other
};

// Codes 7 to 13 are blanks except the line feed, so in a line ending with carriage return and line
// feed the first is skipped and the second ends the line.
CharClass classOf(char c)
{
    switch (c) {
    case ' ':
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
        return Blank;
    case '\n':
        return LineFeed;
    case '"':
        return DoubleQuote;
    case '\'':
        return SingleQuote;
    default:
        return Other;
    }
}

// The lowest path-word count of each path command.
std::size_t wordsNeeded(int code)
{
    // The command word counts too: set and bump need command, path and value, the others command
    // and path.
    switch (code) {
    case Set:
    case Bump:
        return 3;
    default:
        return 2;
    }
}

// What a paused line holds while it waits: its text and its queue entry, so
// that many short lines are bounded as well as a few long ones.
std::size_t queuedSize(const std::string& line)
{
    // With a std::string of 32 bytes, a line of 4 characters costs 36.
    return line.size() + sizeof(std::string);
}

// A provider refuses a block by giving none or by failing; both read the same
// to the other side.
template <typename Open> DataBlock* opened(Open&& open)
{
    // Only a TQ2Exception is read as a refusal; other exceptions pass through to the caller.
    try {
        return open();
    } catch (const TQ2Exception&) {
        return nullptr;
    }
}

} // namespace

// Splits a line into words at blanks and quotes and stops at the first line feed. Words are
// appended, so the caller clears the vector first. A quoted word may hold blanks and the other
// kind of quote, and an empty pair of quotes gives an empty word.
void Console::tokenize(const std::string& line, std::vector<SubStringRef>& tokens)
{
    const std::size_t size = line.size();
    std::size_t i = 0;
    while (i < size) {
        // Between words.
        CharClass c = classOf(line[i]);
        if (c == Blank) {
            ++i;
            continue;
        }
        if (c == LineFeed)
            return;
        // A quoted word starts behind its opening quote; an unquoted one resets this to its first
        // character.
        std::size_t start = i + 1;
        if (c == Other) {
            start = i;
            while (i < size && (c = classOf(line[i])) == Other)
                ++i;
            tokens.emplace_back(line, start, i - start);
            // The end of the text is tested first, because there c still holds the class of the
            // last character.
            if (i == size || c == LineFeed)
                return;
            if (c == Blank) {
                ++i;
                continue;
            }
            // A quote right after a word opens a quoted word that keeps it.
            start = i;
        }
        // Up to the same quote; a line feed ends the line and an unfinished
        // quoted word is dropped.
        const char* from = line.data() + i + 1;
        // Zero when the quote is the last character; the search then finds nothing and the word is
        // dropped.
        const std::size_t left = size - i - 1;
        const void* closing = std::memchr(from, line[i], left);
        const std::size_t length = closing != nullptr ? static_cast<const char*>(closing) - from : left;
        if (closing == nullptr || std::memchr(from, '\n', length) != nullptr)
            return;
        i += 1 + length;
        // For ab"cd" the first word is ab. The second starts at index 2 and i has moved to the
        // closing quote at 5, so it is three characters long: the opening quote, c and d.
        tokens.emplace_back(line, start, i - start);
        ++i;
    }
}

std::string Console::word(std::size_t index) const
{
    // A missing word reads as empty, so callers need no range check of their own.
    return index < m_tokens.size() ? m_tokens[index].toString() : std::string();
}

void Console::closeBlock()
{
    // The block and the counters are reset together, because an open block is what marks a running
    // transfer.
    m_block.reset();
    m_toWrite = 0;
    m_written = 0;
    m_toRead = 0;
}

// Gives a line to the open block, if there is one, and returns false if there is none, so that
// execute goes on with the line as a command. While writing, the line itself is the data; while
// reading, its content is ignored and it only asks for the next chunk.
bool Console::runStorageTransfer(const std::string& line, std::string& reply)
{
    if (!m_block)
        return false;
    reply.clear();
    try {
        if (m_toWrite != 0) {
            // The last line may run past the declared length, but never past
            // the largest block: such a line is not stored at all.
            if (line.size() > largestWrite - m_written) {
                closeBlock();
                reply = "error could not write to block\n";
                return true;
            }
            m_block->write(line.data(), static_cast<std::uint32_t>(line.size()));
            // The check above keeps m_written at or below largestWrite, so the subtraction there
            // cannot wrap.
            m_written += static_cast<std::uint32_t>(line.size());
            // With 10 bytes declared and two lines of 6, the first leaves 4 to go and gets an
            // empty reply. The second covers the rest, so 12 bytes are stored and the transfer is
            // confirmed.
            if (line.size() < m_toWrite) {
                m_toWrite -= static_cast<std::uint32_t>(line.size());
                return true;
            }
            closeBlock();
            reply = "writer Received\n";
        } else if (m_toRead != 0) {
            // A block of 2500 bytes goes out in lines of 1000, 1000 and 500 if each read is
            // filled. A short read shrinks the reply to what came.
            reply.resize(std::min(readChunk, m_toRead));
            const std::uint32_t count = m_block->read(&reply[0], static_cast<std::uint32_t>(reply.size()));
            reply.resize(count);
            // A block that gives nothing more ends the transfer.
            m_toRead = count == 0 ? 0 : m_toRead - std::min(count, m_toRead);
            if (m_toRead == 0)
                closeBlock();
        } else {
            // Reached when a read was opened on a block of size 0: this line closes it and gets an
            // empty reply.
            closeBlock();
        }
    } catch (...) {
        // A failing block ends the transfer; the caller hears why.
        closeBlock();
        throw;
    }
    return true;
}

// Runs one line and returns its reply. An open storage transfer comes first, since its data could
// look like a command, then the extensions, then the built-in commands. An empty result means that
// nothing is to be answered, as for a line queued during a pause.
std::string Console::execute(const std::string& line)
{
    std::string transferred;
    if (runStorageTransfer(line, transferred))
        return transferred;
    if (!m_extensions.empty()) {
        // A copy: an extension may detach while it answers.
        const std::list<ConsoleExtension*> extensions = m_extensions;
        // The first extension that takes the line ends the search, and its reply goes out as it
        // is, without the line feed added below.
        for (ConsoleExtension* extension : extensions)
            if (extension->handleCommand(this, line, m_reply))
                return m_reply;
    }

    m_reply.clear();
    m_tokens.clear();
    m_pathText.clear();
    tokenize(line, m_tokens);
    bool wanted = true;
    if (!m_tokens.empty()) {
        const std::string_view command = m_tokens[0].view();
        int code = Unknown;
        if (command == "set") {
            code = Set;
        } else if (command == "get") {
            code = Get;
        } else if (command == "asyncget") {
            code = AsyncGet;
        } else {
            const auto found = m_words.find(command);
            if (found != m_words.end())
                code = found->second;
        }
        // While paused every command but play is queued, exit and pause included, so play is never
        // among the queued lines.
        if (m_paused && code != Play) {
            const std::size_t cost = queuedSize(line);
            // The first test keeps the subtraction from wrapping. With a limit of 100 and a cost
            // of 40, a queue that already holds 61 refuses the line and one that holds 60 takes
            // it.
            if (cost > m_pauseQueueLimit || m_pausedBytes > m_pauseQueueLimit - cost) {
                // Refused, not dropped quietly: the other side knows this
                // line will not be replayed, and the queue stays as it was.
                m_reply = "error pause queue is full";
            } else {
                m_pausedLines.push_back(line);
                m_pausedBytes += cost;
                wanted = false;
            }
        } else {
            try {
                // Exit and pause return from here with their complete reply and so skip the line
                // feed added at the end.
                if (code == Exit) {
                    clearSubscriptions();
                    return "bye";
                }
                if (code == Pause) {
                    m_paused = true;
                    return "paused\n";
                }
                runCommand(code, line);
            } catch (const TQ2Exception& e) {
                // Appended to what the command had already put in the reply. Path commands turn
                // their own TQ2Exception into a reply, so this serves the other commands.
                m_reply += "error ";
                m_reply += e.what();
            }
        }
    }
    m_reply.push_back('\n');
    // Catches the case where an acknowledge threw between saveScope and restoreScope; without it
    // the console would stay in the temporary scope.
    if (m_scopeSaved)
        restoreScope();
    return wanted ? m_reply : std::string();
}

void Console::runCommand(int code, const std::string&)
{
    switch (code) {
    case List:
    case ListNames:
    case ChangeScope:
    case Get:
    case AsyncGet:
    case Set:
    case Bump:
    case Subscribe:
    case SubscribeThrottled:
    case Unsubscribe:
    case Lock:
    case Unlock:
        runPathCommand(code);
        break;
    case Acknowledge:
        if (m_tokens.size() != 2)
            break;
        // The scope is moved only to resolve the path and to print it in full, then put back.
        saveScope();
        changeScope(m_tokens[1]);
        printPath(m_scope, m_pathText);
        m_scope.top()->acknowledge(m_pathText);
        restoreScope();
        break;
    case Subscriptions:
        listSubscriptions();
        break;
    case Play:
        runPlay();
        break;
    case Locks:
        for (const auto& lock : m_locks)
            m_reply += "\t" + lock->getName() + "\n";
        m_reply += "endlocks";
        break;
    case Help:
        runHelp();
        break;
    case Connect:
        runConnect();
        break;
    case Write:
        runWrite();
        break;
    case Read:
        runRead();
        break;
    default:
        // The reply words and unknown words do nothing.
        break;
    }
}

void Console::quote(const std::string& text, std::string& quoted) const
{
    // The target is overwritten before the text is read, so text and quoted must not be the same
    // string.
    quoted = m_quote;
    quoted += text;
    quoted += m_quote;
}

void Console::quotePathText(const char* command, const std::string& quotedText)
{
    // Starts the reply afresh; whatever it held is lost, so values are added after this call.
    m_reply.assign(command);
    m_reply += quotedText;
}

// Resolves the path word, runs the command on the element it ends at and builds the reply. The
// path is resolved either into m_commandPath, which leaves the scope alone, or by moving m_scope
// for a while, which needs saveScope before and restoreScope on both the normal and the failing
// way out.
void Console::runPathCommand(int code)
{
    const bool listing = code == List || code == ListNames;
    // Too few words are not an error: the reply stays empty but for the line feed that execute
    // adds. A listing without a path shows the current scope.
    if (!listing && m_tokens.size() < wordsNeeded(code))
        return;
    const bool hasPath = m_tokens.size() > 1;
    try {
        if (code == ChangeScope) {
            // No saveScope here, because this move is meant to last.
            changeScope(m_tokens[1]);
            printPath(m_scope, m_pathText);
            quote(m_pathText, m_quotedPathText);
            quotePathText("cd ", m_quotedPathText);
            return;
        }
        // A path from the root names the same as a scope change from the
        // root, unless it goes up: it resolves beside the scope, which stays.
        ConsolePath* target = &m_commandPath;
        // The order matters: the word is looked at only if there is one, and resolved only if it
        // starts with the root prefix. When any of the three tests fails, the scope is moved
        // instead.
        if (!hasPath || !startsAtRoot(m_tokens[1]) || !resolveText(m_tokens[1], m_commandPath, false)) {
            target = &m_scope;
            saveScope();
            if (hasPath)
                changeScope(m_tokens[1]);
        }
        const VexString* text = &m_pathText;
        const std::string* quoted = &m_quotedPathText;
        if (target != &m_commandPath) {
            printPath(*target, m_pathText);
            quote(m_pathText, m_quotedPathText);
        } else {
            // Printed again only when the path was resolved again.
            const ConsolePath::Resolution& held = m_commandPath.getResolution();
            // Console and serial together identify a resolution. While both equal those of the
            // last printing, repeated commands on one path reuse the two stored texts.
            if (held.console == nullptr || held.console != m_printedResolution.console
                || held.serial != m_printedResolution.serial) {
                printPath(m_commandPath, m_commandPathText);
                quote(m_commandPathText, m_quotedCommandPathText);
                // Noted only after both texts are made, so a printing that throws is not taken for
                // a finished one.
                m_printedResolution = held;
            }
            text = &m_commandPathText;
            quoted = &m_quotedCommandPathText;
        }
        ConsolePathElement* top = target->top();
        // The third word has two uses: the value for set and bump, the format for get and the
        // subscribing commands.
        VexString format;
        if (m_tokens.size() > 2)
            m_tokens[2].copyTo(format);
        switch (code) {
        case List:
        case ListNames:
            listScope(*top, *text, code == List);
            break;
        case Get:
            quotePathText("get ", *quoted);
            m_reply += ' ';
            top->get(*text, false, m_reply, format);
            break;
        case AsyncGet:
            // No path is put in the reply here, unlike for a plain get.
            top->get(*text, true, m_reply, format);
            break;
        case Set:
        case Bump: {
            const bool done = code == Set ? top->set(format) : top->bump(format);
            quotePathText(code == Set ? "setr " : "bumpr ", *quoted);
            // The value is read back from the element, so the reply shows what it now holds and
            // not the word that was sent. A refused set or bump answers with the path alone.
            if (done) {
                m_reply += ' ';
                top->get(*text, false, m_reply, "");
            }
            break;
        }
        case Subscribe:
        case SubscribeThrottled:
            // The value first: a console that may not read it files nothing.
            quotePathText(code == Subscribe ? "subr " : "subtr ", *quoted);
            m_reply += ' ';
            top->get(*text, false, m_reply, format);
            top->subscribe(*text, code == SubscribeThrottled, format);
            break;
        case Unsubscribe:
            top->unsubscribe(*text);
            quotePathText("unsubr ", *quoted);
            break;
        case Lock:
            // The held locks are asked first, so a second lock on the same path gives the error
            // and never reaches the element.
            m_reply = !hasLock(*text) && top->lock(*text) ? "lock " : "error lock ";
            m_reply += *text;
            break;
        case Unlock:
            top->unlock(*text);
            quotePathText("unlock ", *quoted);
            break;
        default:
            break;
        }
        if (m_scopeSaved)
            restoreScope();
    } catch (const TQ2Exception&) {
        // Replaces any partial reply, and names the path as it was typed, since the full one may
        // not have been resolved.
        m_reply = "error ";
        if (hasPath)
            m_reply += m_quote + word(1) + m_quote;
        if (m_scopeSaved)
            restoreScope();
    }
}

bool Console::startsAtRoot(const SubStringRef& text) const
{
    const std::string_view piece = text.view();
    if (piece.size() < m_rootPrefix.size())
        return false;
    // A plain character comparison, so a text equal to the prefix passes as well.
    for (std::size_t i = 0; i < m_rootPrefix.size(); ++i)
        if (piece[i] != m_rootPrefix[i])
            return false;
    return true;
}

void Console::listScope(ConsolePathElement& top, const std::string& text, bool withValues)
{
    std::vector<VexString> names;
    std::vector<VexString> values;
    // Fills both vectors side by side: values[i] belongs to names[i].
    top.listChildren(names, values);
    const char* command = withValues ? "ls" : "lc";
    m_reply = command;
    m_reply += " " + m_quote + text + m_quote + "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (withValues) {
            m_reply += "\t" + names[i] + " : " + values[i] + "\n";
        } else if (names[i] != "..") {
            m_reply += "\t" + names[i] + "\n";
        }
    }
    m_reply += "end";
    m_reply += command;
}

void Console::listSubscriptions()
{
    for (const auto& [key, callback] : m_subscriptions)
        if (callback->isEnabled())
            m_reply += std::string("\t") + (callback->isThrottled() ? "subr " : "sub ") + callback->getPath() + "\n";
    for (const auto& [key, callback] : m_asyncGets)
        if (callback->isEnabled())
            m_reply += "\tasyncget " + callback->getPath() + "\n";
    m_reply += "endsubs";
}

void Console::runPlay()
{
    // Cleared before the replay, or execute would queue each line again.
    m_paused = false;
    // Lines a replayed "pause" queues again wait for the next play.
    std::deque<std::string> lines;
    lines.swap(m_pausedLines);
    // Reset together with the emptied queue, so that the count matches what a replayed pause adds
    // from here on.
    m_pausedBytes = 0;
    // The check is off for the replay only and is switched on again on both ways out.
    m_own->setEnableCheck(false);
    std::string collected;
    try {
        for (const std::string& line : lines)
            collected += execute(line);
    } catch (...) {
        m_own->setEnableCheck(true);
        throw;
    }
    m_own->setEnableCheck(true);
    // Each replayed line overwrites m_reply, so the replies are gathered apart and put there only
    // at the end.
    m_reply = collected;
}

void Console::runHelp()
{
    for (const char* line : helpLines) {
        m_reply += "\t";
        m_reply += line;
        m_reply += "\n";
    }
    m_reply += "end?";
}

void Console::runConnect()
{
    if (m_tokens.size() != 3) {
        m_reply = "error user name and password required";
        return;
    }
    if (m_userTable == nullptr) {
        m_reply = "error security is not enabled";
        return;
    }
    const std::string name = word(1);
    // The old session goes before the new login is tried, so a failed login leaves the console
    // logged out and not in its former session.
    m_userTable->releaseSession(m_address.session);
    Session session(0);
    try {
        session = m_userTable->login(name, word(2));
    } catch (const UserNotFoundException&) {
        // An unknown user ends up with session id 0, which the test below reports as a failure.
        session = Session(0);
    }
    // The released session is never kept, whatever the login gave.
    m_address.session = session;
    bumpRevision();
    if (session.id != 0)
        m_reply = "connect logged in as " + name;
    else
        m_reply = "error could not connect as " + name;
}

DataBlockProvider* Console::storageProvider(
    std::size_t wordCount, const char* usage, const char* refused, std::string& blockName)
{
    if (m_storage == nullptr) {
        m_reply = "error storage is not enabled";
        return nullptr;
    }
    // The count includes the command word: 3 for a write with path and length, 2 for a read.
    if (m_tokens.size() != wordCount) {
        m_reply = usage;
        return nullptr;
    }
    // A device with users keeps its blocks, like the rest of its data, from
    // a console nobody has logged in to; the refusal reads like any other,
    // so it tells nothing of which providers or blocks exist.
    if (m_userTable != nullptr && m_address.session.id == 0) {
        m_reply = refused;
        return nullptr;
    }
    // Provider name, then block name.
    m_pathTokens.clear();
    // The first element names the provider and the second the block; further elements are ignored,
    // and a missing block name is passed on as empty.
    splitPath(m_tokens[1], m_pathTokens);
    blockName = m_pathTokens.size() > 1 ? m_pathTokens[1].toString() : std::string();
    return m_storage->getProvider(m_pathTokens.empty() ? std::string() : m_pathTokens[0].toString());
}

// Opens a block for writing. The data does not come with this command: the following lines go to
// runStorageTransfer until the declared length is reached.
void Console::runWrite()
{
    std::string block;
    DataBlockProvider* store
        = storageProvider(3, "error resource name and length required", "error could not write to block", block);
    if (store == nullptr)
        return;
    unsigned int length = 0;
    fromString(length, word(2));
    if (length > largestWrite) {
        m_reply = "error could not write to block";
        return;
    }
    m_block.reset(opened([&] { return store->create(block); }));
    if (!m_block) {
        m_reply = "error could not write to block";
        return;
    }
    if (length == 0) {
        // With length 0 the new block is let go without a write and no transfer starts, so the
        // next line is a command again.
        closeBlock();
        m_reply = "writer Deleted";
        return;
    }
    // The open block and this count together make execute treat the next line as data.
    m_toWrite = length;
    m_written = 0;
    m_reply = "writer OK";
}

void Console::runRead()
{
    std::string block;
    DataBlockProvider* store
        = storageProvider(2, "error provider name required", "error could not read from block", block);
    if (store == nullptr)
        return;
    m_block.reset(opened([&] { return store->open(block); }));
    if (!m_block) {
        m_reply = "error could not read from block";
        return;
    }
    // The size is told to the other side, which then sends one line for each chunk until all of it
    // is read.
    m_toRead = m_block->size();
    m_reply = "readr " + word(1) + " " + toString(m_toRead);
}

// Runs a start line and then each line of the stream, and puts the scope back as it was. The
// replies are dropped.
void Console::runLines(std::istream& in, const std::string& startLine)
{
    ConsolePath kept;
    kept.setConsole(this);
    // The elements are copied because the lines that follow may change the scope at will.
    for (std::size_t i = 0; i < m_scope.size(); ++i)
        m_scope.at(i)->copyTo(kept);
    std::string line = startLine;
    // A line that fails does not stop the ones after it.
    try {
        if (!line.empty())
            execute(line);
    } catch (const std::exception&) { }
    while (in.good()) {
        try {
            if (!std::getline(in, line))
                break;
            // std::getline removes the line feed; it is put back so that lines feeding a storage
            // write keep theirs.
            line += "\n";
            execute(line);
        } catch (const std::exception&) { }
    }
    // The first element stays in place and only those behind it are put back: for a kept scope of
    // root, A and B, just A and B are copied.
    m_scope.truncate(1);
    for (std::size_t i = 1; i < kept.size(); ++i)
        kept.at(i)->copyTo(m_scope);
}

void Console::runFile(const std::string& fileName, const std::string& startPath)
{
    // Binary mode leaves line endings untouched; a carriage return then counts as a blank in a
    // command.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        scriptOutput("Can't open file for input " + fileName + " " + std::strerror(errno) + "\n");
        throw VexStreamReadException();
    }
    runLines(in, startPath.empty() ? std::string() : "cd " + startPath + "\n");
}

void Console::runText(const std::string& text, const std::string& startPath)
{
    std::istringstream in(text);
    // Quoted, so a start path with blanks stays one word.
    runLines(in, startPath.empty() ? std::string() : "cd \"" + startPath + "\"\n");
}

} // namespace TQ2
