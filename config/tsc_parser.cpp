// The .tsc parser: a recursive descent over the tokens, taken from a token
// list or straight from the lexer one at a time.
#include "config/tsc_parser.h"

#include <cstring>

namespace {

// Only ASCII A-Z are folded; other bytes, including UTF-8 sequences, pass unchanged, so define
// names match without regard to case only in plain letters.
inline char FoldAZ(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Assigning into out reuses its capacity, so the parser can fold into one member string for every
// define lookup.
void FoldInto(std::string& out, std::string_view s) {
    out.assign(s.data(), s.size());
    for (char& c : out) c = FoldAZ(c);
}

// ---- packed values ----------------------------------------------------------------------

void PutLength(std::string& out, size_t n) {
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300
    // becomes 0xAC then 0x02, and any n below 128 takes a single byte.
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

}  // namespace

// ---- records -------------------------------------------------------------------------

namespace {

// One slot at at: its text and type; at moves past it.
std::string_view SlotAt(const char* data, size_t& at, int* type) {
    size_t i = 0;
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        // Reads back PutLength's bytes; the decoded number holds the slot type in its two low bits
        // and the text length above them, so 0x0E is length 3, type 2. at must point at the start
        // of a slot inside the packed bytes.
        const auto b = static_cast<unsigned char>(data[at + i++]);
        n |= static_cast<size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    at += i;
    if (type) *type = static_cast<int>(n & 3);
    const std::string_view text(data + at, n >> 2);
    at += n >> 2;
    return text;
}

// The offset of slot index among count packed slots, or npos.
size_t FindSlot(const char* data, int count, int index) {
    if (index < 0 || index >= count) return std::string::npos;
    size_t at = 0;
    // Slots vary in width, so reaching slot index means decoding every slot before it, and a
    // lookup costs time linear in index. An index outside 0..count-1 answers npos, which callers
    // turn into an empty value or type 0.
    for (int i = 0; i < index; ++i) SlotAt(data, at, nullptr);
    return at;
}

}  // namespace

size_t TTSCKey::Find(int index) const { return FindSlot(packed_.data(), stored_, index); }

// An index out of range reads as empty text rather than raising.
std::string TTSCKey::Value(int index) const {
    size_t at = Find(index);
    if (at == std::string::npos) return std::string();
    return std::string(SlotAt(packed_.data(), at, nullptr));
}

// Type codes come from ParseKey: 1 a number, 2 a string, 0 a define's value or a padding slot.
// Type 0 also answers an index out of range.
int TTSCKey::ValueType(int index) const {
    size_t at = Find(index);
    if (at == std::string::npos) return 0;
    int type = 0;
    SlotAt(packed_.data(), at, &type);
    return type;
}

void TTSCStore::Pack(std::string& out, std::string_view text, int type) {
    // Length and type share one number, text.size()*4 + type, so 'abc' as a string (type 2) packs
    // as 0x0E followed by its three bytes.
    PutLength(out, text.size() * 4 + static_cast<size_t>(type & 3));
    out.append(text.data(), text.size());
}

bool TTSCKey::AppendValue(std::string_view text, int type) {
    // stored_ counts packed slots; once kMaxValues are stored, nothing is appended and the answer
    // is false.
    if (stored_ >= kMaxValues) return false;
    TTSCStore::Pack(packed_, text, type);
    ++stored_;
    return true;
}

bool TTSCKey::SetValue(int index, std::string_view text, int type) {
    // Setting past the end pads the gap with empty type-0 slots: with one slot stored, SetValue(3,
    // ...) appends empty slots 1 and 2, then the new text as slot 3.
    if (index < 0 || index >= kMaxValues) return false;
    while (stored_ < index) AppendValue({}, 0);
    if (index == stored_) return AppendValue(text, type);
    // Replacing a stored slot: the slots after it move.
    const size_t at = Find(index);
    size_t end = at;
    // end moves past the old slot, header included, so end - at is the whole range that replace
    // swaps out.
    SlotAt(packed_.data(), end, nullptr);
    std::string slot;
    TTSCStore::Pack(slot, text, type);
    packed_.replace(at, end - at, slot);
    return true;
}

std::string TTSCGroup::KeyPath() const {
    // A top-level group has an empty parentPath, and its key path is its own name; a nested group
    // joins the two with '::', as in 'video::mode'.
    return parentPath.empty() ? std::string(name) : parentPath + "::" + name;
}

// ---- the store --------------------------------------------------------------------------

TTSCStore::TTSCStore() { paths_.push_back({}); }

const char* TTSCStore::Keep(const char* data, size_t size) {
    // A zero-size copy takes no space and yields nullptr; FinishKey relies on that to recognise a
    // key whose name was empty.
    if (size == 0) return nullptr;
    char* at = Room(size);
    std::memcpy(at, data, size);
    return at;
}

char* TTSCStore::Room(size_t size) {
    // A bump allocator: the unused tail of a block too small for the request is abandoned. Each
    // block is a separate heap array, so bytes already handed out never move.
    if (size > blockLeft_) {
        // Blocks grow from 4 kB to 64 kB, so a small configuration stays
        // small; a record larger than a block gets a block of its own.
        size_t n = nextBlock_;
        // n is taken before doubling, so sizes run nextBlock_, twice that, and so on until
        // doubling stops at 1 << 16.
        if (nextBlock_ < (size_t{1} << 16)) nextBlock_ *= 2;
        if (size > n) n = size;
        blocks_.emplace_back(new char[n]);
        blockAt_ = blocks_.back().get();
        blockLeft_ = n;
    }
    char* at = blockAt_;
    blockAt_ += size;
    blockLeft_ -= size;
    return at;
}

uint32_t TTSCStore::AddPath(uint32_t parent, std::string_view name) {
    // Index 0 is the empty root path pushed by the constructor. Parent 'a' and name 'b' give n = 1
    // + 2 + 1 = 4 bytes, 'a::b'; at top level the path is the name alone. Groups, keys and the
    // parser's path stack hold the returned index instead of text.
    const std::string_view p = paths_[parent];
    const size_t n = p.empty() ? name.size() : p.size() + 2 + name.size();
    char* at = Room(n);
    if (!p.empty()) {
        std::memcpy(at, p.data(), p.size());
        std::memcpy(at + p.size(), "::", 2);
    }
    std::memcpy(at + n - name.size(), name.data(), name.size());
    paths_.push_back({at, n});
    return static_cast<uint32_t>(paths_.size() - 1);
}

void TTSCStore::AddGroup(uint32_t parentPath, uint32_t path) {
    // Once the full group list exists, new groups go straight into it as objects; before that,
    // only the two path indexes are recorded, with handed 0.
    if (groupList_) {
        GroupRec r;
        r.parentPath = parentPath;
        r.path = path;
        groupList_->AddLast(MakeGroup(r));
        return;
    }
    groupRecs_.push_back({parentPath, path, 0});
}

// The name is kept in the arena now, and FinishKey attaches the values later. ParseKey calls the
// two in that order for each key and keeps nothing else in between.
void TTSCStore::AddKey(uint32_t path, std::string_view name) {
    KeyRec r;
    r.path = path;
    r.bytes = Keep(name.data(), name.size());
    r.nameLength = static_cast<uint32_t>(name.size());
    if (keyList_) {
        keyList_->AddLast(MakeKey(r));
        return;
    }
    keyRecs_.push_back(r);
}

void TTSCStore::FinishKey(const std::string& packedValues, int count) {
    if (keyList_) {
        // With the list built, the key that AddKey just appended is its last element and takes the
        // values directly.
        TTSCKey& k = *keyList_->Last();
        k.packed_ = packedValues;
        k.stored_ = k.valueCount = count;
        return;
    }
    KeyRec& r = keyRecs_.back();
    // The values go right after the name, which was the last thing kept;
    // when the block is full, name and values move to the next one together.
    const bool follows = r.bytes + r.nameLength == blockAt_ && packedValues.size() <= blockLeft_;
    // Otherwise name and values are copied together to a new place, leaving the old name bytes
    // unused, so a record's values always start right after its name at bytes.
    if (follows || r.nameLength == 0) {
        const char* v = Keep(packedValues.data(), packedValues.size());
        if (!r.bytes) r.bytes = v;
    } else {
        std::string bytes;
        bytes.reserve(r.nameLength + packedValues.size());
        bytes.append(r.bytes, r.nameLength).append(packedValues);
        r.bytes = Keep(bytes.data(), bytes.size());
    }
    r.valuesLength = static_cast<uint32_t>(packedValues.size());
    r.count = static_cast<uint16_t>(count);
}

TTSCKeyPtr TTSCStore::MakeKey(const KeyRec& r) const {
    auto k = std::make_shared<TTSCKey>();
    // Assigned through the base: making a record is no rename.
    k->path.assign(paths_[r.path]);
    // bytes is null only when both the name and the values were empty; the key then keeps empty
    // text.
    if (r.bytes) {
        k->name.assign(r.bytes, r.nameLength);
        k->packed_.assign(r.bytes + r.nameLength, r.valuesLength);
    }
    k->stored_ = k->valueCount = r.count;
    return k;
}

TTSCGroupPtr TTSCStore::MakeGroup(const GroupRec& r) const {
    auto g = std::make_shared<TTSCGroup>();
    const std::string_view parent = paths_[r.parentPath], path = paths_[r.path];
    g->parentPath.assign(parent);
    // The name is the path minus the parent prefix and the '::' after it: parent 'a' and path
    // 'a::b' leave 'b'.
    g->name.assign(path.substr(parent.empty() ? 0 : parent.size() + 2));
    return g;
}

TTSCKeyPtr TTSCStore::KeyRecord(const TTSCKeyView& v) {
    // A view that already holds an object answers with it. Otherwise the object is made from the
    // record and kept in handedKeys_, and the record reuses valuesLength as its index there, so
    // KeyList later puts this same object into the list. Views still read values through bytes and
    // count, which stay intact.
    if (v.key) return *v.key;
    KeyRec& r = keyRecs_[v.index];
    handedKeys_.push_back(MakeKey(r));
    r.handed = true;
    r.valuesLength = static_cast<uint32_t>(handedKeys_.size() - 1);
    return handedKeys_.back();
}

TTSCGroupPtr TTSCStore::GroupRecord(const TTSCGroupView& v) {
    if (v.group) return *v.group;
    GroupRec& r = groupRecs_[v.index];
    handedGroups_.push_back(MakeGroup(r));
    // handed stores the index plus one, leaving 0 to mean that no object has been handed out for
    // this record.
    r.handed = static_cast<uint32_t>(handedGroups_.size());
    return handedGroups_.back();
}

TTSCKeyPtr TTSCStore::NewKey(const std::string& path, const std::string& name) {
    auto k = std::make_shared<TTSCKey>();
    k->path.assign(path);
    k->name.assign(name);
    if (keyList_) {
        keyList_->AddLast(k);
    } else {
        // Without a list, the new key is an object from the start, and its record is only a
        // handed-out marker pointing into handedKeys_.
        handedKeys_.push_back(k);
        KeyRec r;
        r.handed = true;
        r.valuesLength = static_cast<uint32_t>(handedKeys_.size() - 1);
        keyRecs_.push_back(r);
    }
    return k;
}

TTSCGroupPtr TTSCStore::NewGroup(const std::string& parentPath, const std::string& name) {
    auto g = std::make_shared<TTSCGroup>();
    g->parentPath.assign(parentPath);
    g->name.assign(name);
    if (groupList_) {
        groupList_->AddLast(g);
    } else {
        handedGroups_.push_back(g);
        // The same for groups: both path indexes are left at the root, and handed points one past
        // the object's index.
        groupRecs_.push_back({0, 0, static_cast<uint32_t>(handedGroups_.size())});
    }
    return g;
}

TTSCKeyList& TTSCStore::KeyList() {
    // Built once, on first use. Every record becomes an object in file order, reusing objects
    // already handed out, so callers that hold them see the same key that the list holds. The
    // records and handedKeys_ are then dropped, with a swap against an empty vector to free its
    // capacity. From here on, AddKey, FinishKey and NewKey work on the list.
    if (!keyList_) {
        auto list = std::make_shared<TTSCKeyList>();
        for (size_t i = 0; i < keyRecs_.size(); ++i) {
            const KeyRec& r = keyRecs_[i];
            list->AddLast(r.handed ? handedKeys_[r.valuesLength] : MakeKey(r));
        }
        keyList_ = std::move(list);
        DropIndexes();
        keyRecs_.clear();
        std::vector<TTSCKeyPtr>().swap(handedKeys_);
    }
    return *keyList_;
}

TTSCGroupList& TTSCStore::GroupList() {
    if (!groupList_) {
        auto list = std::make_shared<TTSCGroupList>();
        for (size_t i = 0; i < groupRecs_.size(); ++i) {
            const GroupRec& r = groupRecs_[i];
            // Mirrors KeyList; handed - 1 recovers the handed-out object.
            list->AddLast(r.handed ? handedGroups_[r.handed - 1] : MakeGroup(r));
        }
        groupList_ = std::move(list);
        DropIndexes();
        groupRecs_.clear();
        std::vector<TTSCGroupPtr>().swap(handedGroups_);
    }
    return *groupList_;
}

// Dereferencing a list reference builds the list in its store on first use.
TTSCKeyList& TTSCKeyListRef::operator*() const { return store_->KeyList(); }
TTSCKeyListRef::operator std::shared_ptr<TTSCKeyList>() const { return store_->KeyListPtr(); }
TTSCGroupList& TTSCGroupListRef::operator*() const { return store_->GroupList(); }
TTSCGroupListRef::operator std::shared_ptr<TTSCGroupList>() const { return store_->GroupListPtr(); }

std::string_view TTSCKeyView::Path() const {
    // A view answers from its object when it has one, otherwise straight from the store's record,
    // without building an object.
    if (key) return (*key)->path;
    return store->paths_[store->keyRecs_[index].path];
}
std::string_view TTSCKeyView::Name() const {
    if (key) return (*key)->name;
    const TTSCStore::KeyRec& r = store->keyRecs_[index];
    return {r.bytes, r.nameLength};
}
int TTSCKeyView::Count() const { return key ? (*key)->valueCount : store->keyRecs_[index].count; }
std::string TTSCKeyView::Value(int i) const {
    if (key) return (*key)->Value(i);
    const TTSCStore::KeyRec& r = store->keyRecs_[index];
    // The values start right after the name at bytes, so they are read in place from the arena.
    size_t at = FindSlot(r.bytes + r.nameLength, r.count, i);
    if (at == std::string::npos) return std::string();
    return std::string(SlotAt(r.bytes + r.nameLength, at, nullptr));
}
int TTSCKeyView::ValueType(int i) const {
    if (key) return (*key)->ValueType(i);
    const TTSCStore::KeyRec& r = store->keyRecs_[index];
    size_t at = FindSlot(r.bytes + r.nameLength, r.count, i);
    if (at == std::string::npos) return 0;
    int type = 0;
    SlotAt(r.bytes + r.nameLength, at, &type);
    return type;
}

std::string_view TTSCGroupView::ParentPath() const {
    if (group) return (*group)->parentPath;
    return store->paths_[store->groupRecs_[index].parentPath];
}
std::string_view TTSCGroupView::Name() const {
    if (group) return (*group)->name;
    const TTSCStore::GroupRec& r = store->groupRecs_[index];
    const std::string_view parent = store->paths_[r.parentPath], path = store->paths_[r.path];
    return path.substr(parent.empty() ? 0 : parent.size() + 2);
}
std::string TTSCGroupView::KeyPath() const {
    if (group) return (*group)->KeyPath();
    // For a record, the stored path already is the joined key path.
    return std::string(store->paths_[store->groupRecs_[index].path]);
}

// ---- token source ------------------------------------------------------------------------

void TTSCParser::Reset() {
    // Every parse starts with an empty store, no defines and an empty path stack.
    tokenIndex = 0;
    hasCurrent_ = false;
    current_ = {};
    aheadState_ = kNotFetched;
    sawToken_ = false;
    pathDepth = 0;
    store = std::make_shared<TTSCStore>();
    keys = TTSCKeyListRef(store);
    groups = TTSCGroupListRef(store);
    defines.clear();
    defineIndex_.clear();
}

bool TTSCParser::Fetch(TTSCTokenView& token) {
    if (lexer_) return lexer_->NextToken(token);
    // Text taken from the list points into tokens, which stays unchanged for the whole parse.
    if (tokenIndex >= tokens.size()) return false;
    const TTSCToken& t = tokens[tokenIndex++];
    token.kind = t.kind;
    token.text = t.text;
    token.line = t.line;
    token.column = t.column;
    return true;
}

int TTSCParser::Parse(std::vector<TTSCToken> tokenList) {
    // A parser serves one load; a second call starts afresh.
    Reset();
    lexer_ = nullptr;
    tokens = std::move(tokenList);
    do {
        ParseStatement();
    } while (!EOTS());
    return 0;
}

int TTSCParser::Parse(TTSCLexer& lexer) {
    Reset();
    tokens.clear();
    lexer_ = &lexer;
    // Detach clears lexer_ when Parse leaves, by return or by exception, so the parser keeps no
    // pointer to a lexer it no longer reads.
    struct Detach {
        TTSCLexer*& l;
        ~Detach() { l = nullptr; }
    } detach{lexer_};
    do {
        ParseStatement();
    } while (!EOTS());
    return 0;
}

int TTSCParser::EOTS() { return LookAheadToken() == nullptr ? 1 : 0; }

const TTSCTokenView& TTSCParser::NextToken() {
    LookAheadToken();
    // Past the last token there is nothing to read: the statement or group
    // that asked for one is incomplete.
    if (aheadState_ == kAtEnd) ErrorAtPos(sawToken_ ? "Unexpected end of file" : "Nothing to parse");
    // Only current_ and ahead_ hold lexer views, and a view lasts until two more tokens are made,
    // so current_'s text stays valid while one token is looked ahead.
    current_ = ahead_;
    hasCurrent_ = true;
    aheadState_ = kNotFetched;
    return current_;
}

const TTSCTokenView* TTSCParser::LookAheadToken() {
    // At most one token is fetched ahead. kAtEnd stays set, so later look-aheads never call Fetch
    // again.
    if (aheadState_ == kNotFetched) {
        if (Fetch(ahead_)) {
            aheadState_ = kAhead;
            sawToken_ = true;
        } else {
            aheadState_ = kAtEnd;
        }
    }
    return aheadState_ == kAhead ? &ahead_ : nullptr;
}

// ---- parser ----------------------------------------------------------------------------

std::string TTSCParser::PeekPath() const {
    // Empty at top level; otherwise the innermost open group's joined path.
    return pathDepth > 0 ? std::string(store->PathText(pathStack[static_cast<size_t>(pathDepth - 1)])) : std::string();
}

int TTSCParser::PushPath(uint32_t path) {
    // pathStack has fixed room for kMaxDepth entries, so a deeper group raises instead of growing
    // it.
    if (pathDepth >= kMaxDepth) ErrorAtPos("Groups nested more than 100 deep");
    pathStack[static_cast<size_t>(pathDepth++)] = path;
    return 0;
}

int TTSCParser::PopPath() {
    if (pathDepth > 0) --pathDepth;
    return 0;
}

void TTSCParser::ErrorAtPos(const std::string& message) const {
    const int line = hasCurrent_ ? current_.line : 1;
    const int column = hasCurrent_ ? current_.column : 0;
    throw TSCError("ERROR: " + message + " at line " + std::to_string(line) + ", character " +
                   std::to_string(column), line, column);
}

void TTSCParser::ReadToken(int kind) {
    const TTSCTokenView& t = NextToken();
    // Unlike ErrorAtPos, this names the unexpected token's own place and says 'position'.
    if (t.kind != kind)
        throw TSCError("ERROR: Expecting token \"" + TokenIDToMnemonic(kind) + "\" at line " +
                       std::to_string(t.line) + ", position " + std::to_string(t.column), t.line, t.column);
}

int TTSCParser::ParseStatement() {
    // A statement opens with an identifier (a group or key) or '#' (a directive); anything else
    // raises.
    const TTSCTokenView& t = NextToken();
    if (t.kind == TSC_IDENT) return ParseIdent();
    if (t.kind == TSC_HASH) return ParseDirective();
    ErrorAtPos("Unexpected " + TokenIDToMnemonic(t.kind));
}

int TTSCParser::ParseIdent() {
    const TTSCTokenView* next = LookAheadToken();
    if (!next) ErrorAtPos("Unexpected end of file");
    // The token after the identifier decides: 'a { ... }' is a group, 'a = 1' is a key.
    if (next->kind == TSC_OPEN_BRACE) return ParseGroup();
    if (next->kind == TSC_EQUALS) return ParseKey();
    ErrorAtPos("Unexpected " + TokenIDToMnemonic(next->kind));
}

int TTSCParser::ParseGroup() {
    // Parent 0 is the root path. current_.text is still the group's name here, since only the
    // brace has been lexed after it.
    const uint32_t parent = pathDepth > 0 ? pathStack[static_cast<size_t>(pathDepth - 1)] : 0;
    const uint32_t path = store->AddPath(parent, current_.text);
    ReadToken(TSC_OPEN_BRACE);
    store->AddGroup(parent, path);
    PushPath(path);
    // Statements repeat until a '}' comes next, so an empty group 'a { }' is accepted and nested
    // groups recurse through ParseStatement.
    for (;;) {
        const TTSCTokenView* next = LookAheadToken();
        if (next && next->kind == TSC_CLOSE_BRACE) break;
        ParseStatement();  // raises at the end of the tokens: the group is open
    }
    PopPath();
    ReadToken(TSC_CLOSE_BRACE);
    return 0;
}

int TTSCParser::ParseKey() {
    // The key counts from here, without values until they are all read.
    store->AddKey(pathDepth > 0 ? pathStack[static_cast<size_t>(pathDepth - 1)] : 0, current_.text);
    ReadToken(TSC_EQUALS);
    // The values are packed aside and handed over in one allocation of
    // their size: growing each key's buffer value by value would leave the
    // allocator a heap of small freed blocks to search.
    packing_.clear();
    int i = 0;
    for (;;) {
        // i is the index of the value about to be read, so kMaxValues values pass and one more
        // raises.
        if (i >= TTSCKey::kMaxValues) ErrorAtPos("More than 100 values in one key");
        // Each value is stored before the token after it is lexed: a
        // string's text lasts only that long.
        const TTSCTokenView& t = NextToken();
        if (t.kind == TSC_NUMBER) {
            // Type 1 marks a number and 2 a string; a value substituted from a define is stored
            // with type 0, whatever its own kind.
            TTSCStore::Pack(packing_, t.text, 1);
        } else if (t.kind == TSC_STRING) {
            TTSCStore::Pack(packing_, t.text, 2);
        } else if (t.kind == TSC_IDENT) {
            // The latest define of that name (A-Z folded) wins.
            FoldInto(folded_, t.text);
            const auto found = defineIndex_.find(folded_);
            if (found == defineIndex_.end()) ErrorAtPos("Unexpected token Ident");
            // The define's value is copied in now, so a later #define of the same name leaves keys
            // already read unchanged. '#define W 640' followed by 'w = W' stores '640' with type
            // 0.
            TTSCStore::Pack(packing_, defines[found->second].value, 0);
        } else {
            ErrorAtPos("Unexpected token " + TokenIDToMnemonic(t.kind));
        }
        const TTSCTokenView* next = LookAheadToken();
        // Without a comma the key ends: in 'a = 1 b = 2' the identifier b is left for the next
        // statement. After a comma another value is required, so a trailing comma raises at the
        // token that follows it.
        if (next && next->kind == TSC_COMMA) {
            ReadToken(TSC_COMMA);
            ++i;
        } else {
            break;
        }
    }
    // i counted the commas, so the key has i + 1 values.
    store->FinishKey(packing_, i + 1);
    return 0;
}

int TTSCParser::ParseDirective() {
    const TTSCTokenView& t = NextToken();
    // '#' must be followed by the define token; nothing else counts as a directive.
    if (t.kind == TSC_DEFINE) return ParseDefine();
    ErrorAtPos("Unknown directive \"" + TokenIDToMnemonic(t.kind) + "\"");
}

int TTSCParser::ParseDefine() {
    defines.emplace_back();
    const size_t at = defines.size() - 1;
    ReadToken(TSC_IDENT);
    // The name is copied before the value token is lexed.
    defines[at].name.assign(current_.text.data(), current_.text.size());
    const TTSCTokenView& t = NextToken();
    // A value may be a string, number or identifier and is kept as plain text; an identifier here
    // is not looked up among earlier defines.
    if (t.kind != TSC_STRING && t.kind != TSC_NUMBER && t.kind != TSC_IDENT)
        ErrorAtPos("Unexpected token " + TokenIDToMnemonic(t.kind));
    defines[at].value.assign(t.text.data(), t.text.size());
    FoldInto(folded_, defines[at].name);
    // The index maps the folded name to the latest define's position, so redefining a name
    // replaces it for the keys that follow.
    defineIndex_[folded_] = at;
    return 0;
}
