#include "platform/profile.h"

#include "platform/files.h"
#include "platform/format.h"

#include <cerrno>
#include <charconv>
#include <numeric>
#include <ranges>

namespace {

// Only ASCII blanks: a full-width space belongs to the text.
QString Trim(QStringView text)
{
    while (!text.isEmpty() && text.front() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() <= u' ')
        text.chop(1);
    return text.toString();
}

QString Unquote(const QString& value)
{
    const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == u'"' || value[0] == u'\'');
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

QString OnOneLine(QString text)
{
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

int ParseProfileNumber(const QString& value)
{
    QByteArray digits = value.toLatin1();
    const bool negative = digits.startsWith('-');
    digits.remove(0, negative || digits.startsWith('+'));
    const bool hex = digits.startsWith("0x") || digits.startsWith("0X");
    uint64_t number = 0;
    std::from_chars(digits.cbegin() + (hex ? 2 : 0), digits.cend(), number, hex ? 16 : 10);
    return int(negative ? 0 - number : number);
}

char SumOf(QByteArrayView bytes)
{
    return char(std::accumulate(bytes.begin(), bytes.end(), 0U));
}

} // namespace

Profile::Profile(const QString& path, ProfileRules rules) : m_path(path), m_rules(rules)
{
    const auto bytes = ReadFile(path);
    m_unreadable = !bytes && FileExists(path);
    if (bytes)
        Parse(*bytes);
}

Profile Profile::FromBytes(QByteArrayView bytes, ProfileRules rules)
{
    Profile profile;
    profile.m_rules = rules;
    profile.Parse(bytes);
    return profile;
}

Profile::Line Profile::ParseLine(const QString& text) const
{
    const qsizetype equals = text.indexOf(u'=');
    const QString key = equals < 0 ? QString() : Trim(QStringView(text).first(equals));
    if (key.isEmpty() || (m_rules == ProfileRules::Settings && key.startsWith(u';')))
        return {text, {}, {}};
    const QString value = Trim(QStringView(text).sliced(equals + 1));
    return {text, key, m_rules == ProfileRules::Settings ? Unquote(value) : value};
}

std::optional<QString> Profile::HeaderName(const QString& line) const
{
    if (m_rules == ProfileRules::Settings)
        return line.startsWith(u'[') ? std::optional(Trim(line.sliced(1).section(u']', 0, 0))) : std::nullopt;
    // "[]" opens nothing: what follows stays in the section before.
    const bool header = line.size() > 2 && line.startsWith(u'[') && line.endsWith(u']');
    return header ? std::optional(line.sliced(1, line.size() - 2)) : std::nullopt;
}

void Profile::Parse(QByteArrayView bytes)
{
    m_sections.emplace_back();
    for (const QString& text : SplitLines(bytes)) {
        if (const std::optional<QString> name = HeaderName(Trim(text)))
            m_sections.push_back({text, *name, {}, {}});
        else
            m_sections.back().lines.push_back(ParseLine(text));
    }
    for (Section& section : m_sections)
        section.IndexKeys(m_rules);
}

void Profile::Section::IndexKeys(ProfileRules rules)
{
    lineOfKey.clear();
    const auto take = [&](size_t i) {
        if (!lines[i].key.isEmpty())
            lineOfKey.insert(lines[i].key.toLower(), i);
    };
    // The line indexed last is the one that holds.
    if (rules == ProfileRules::LaterHolds)
        for (size_t i = 0; i < lines.size(); ++i)
            take(i);
    else
        for (size_t i = lines.size(); i-- > 0;)
            take(i);
}

const Profile::Section* Profile::FindSection(const QString& name) const
{
    const auto named = [&](const Section& section) {
        return !section.header.isEmpty() && section.name.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (m_rules == ProfileRules::LaterHolds) {
        const auto last = std::ranges::find_if(m_sections | std::views::reverse, named);
        return last == m_sections.rend() ? nullptr : &*last;
    }
    const auto first = std::ranges::find_if(m_sections, named);
    return first == m_sections.end() ? nullptr : &*first;
}

Profile::Section* Profile::FindSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const QString* Profile::FindValue(const QString& section, const QString& key) const
{
    const Section* found = FindSection(section);
    if (!found)
        return nullptr;
    const auto line = found->lineOfKey.find(Trim(key).toLower());
    return line == found->lineOfKey.end() ? nullptr : &found->lines[*line].value;
}

bool Profile::Has(const QString& section, const QString& key) const
{
    return FindValue(section, key);
}

QString Profile::Text(const QString& section, const QString& key, const QString& fallback) const
{
    const QString* value = FindValue(section, key);
    return value ? *value : fallback;
}

int Profile::Int(const QString& section, const QString& key, int fallback) const
{
    const QString value = Text(section, key);
    if (value.isEmpty())
        return fallback;
    if (m_rules == ProfileRules::Settings)
        return ParseProfileNumber(value);
    // A "//" at the very start is no comment: the value then reads as 0.
    const qsizetype comment = value.indexOf(u"//", 1);
    return ParseInt(comment > 0 ? QStringView(value).first(comment) : QStringView(value));
}

std::optional<QByteArray> Profile::Struct(const QString& section, const QString& key, qsizetype size) const
{
    const QString digits = Text(section, key);
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    if (digits.size() != 2 * (size + 1) || bytes.size() != size + 1 || bytes.back() != SumOf(bytes.first(size)))
        return std::nullopt;
    return bytes.first(size);
}

QStringList Profile::Sections() const
{
    QStringList names;
    for (const Section& section : m_sections)
        if (!section.header.isEmpty())
            names << section.name;
    return names;
}

QStringList Profile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.key.isEmpty())
                keys << line.key;
    return keys;
}

void Profile::SetText(const QString& section, const QString& key, const QString& value)
{
    Section* found = FindSection(section);
    if (!found)
        found = &m_sections.emplace_back(Section{u'[' + OnOneLine(section) + u']', section, {}, {}});

    std::vector<Line>& lines = found->lines;
    const QString lowerKey = Trim(key).toLower();
    if (!found->lineOfKey.contains(lowerKey)) {
        // After the last key, so that a blank line or a comment above the next section stays there.
        size_t end = lines.size();
        while (end > 0 && lines[end - 1].key.isEmpty())
            --end;
        lines.insert(lines.begin() + end, {{}, key, {}});
        found->lineOfKey.insert(lowerKey, end);
    }
    Line& line = lines[found->lineOfKey.value(lowerKey)];
    const QString text = OnOneLine(line.key + u'=' + value);
    if (line.text != text)
        m_edits.push_back({Edit::Kind::Set, section, key, value});
    line = ParseLine(text);
}

void Profile::SetInt(const QString& section, const QString& key, int value)
{
    SetText(section, key, QString::number(value));
}

void Profile::SetStruct(const QString& section, const QString& key, QByteArrayView bytes)
{
    SetText(section, key, QString::fromLatin1((bytes.toByteArray() + SumOf(bytes)).toHex().toUpper()));
}

void Profile::RemoveKey(const QString& section, const QString& key)
{
    if (!Has(section, key))
        return;
    Section* found = FindSection(section);
    std::erase_if(found->lines, [&](const Line& line) { return line.key.compare(key, Qt::CaseInsensitive) == 0; });
    found->IndexKeys(m_rules);
    m_edits.push_back({Edit::Kind::RemoveKey, section, key, {}});
}

void Profile::RemoveSection(const QString& section)
{
    if (!FindSection(section))
        return;
    while (const Section* found = FindSection(section))
        m_sections.erase(m_sections.begin() + (found - m_sections.data()));
    m_edits.push_back({Edit::Kind::RemoveSection, section, {}, {}});
}

void Profile::Apply(const Edit& edit)
{
    switch (edit.kind) {
    case Edit::Kind::Set: return SetText(edit.section, edit.key, edit.value);
    case Edit::Kind::RemoveKey: return RemoveKey(edit.section, edit.key);
    case Edit::Kind::RemoveSection: return RemoveSection(edit.section);
    }
}

QByteArray Profile::ToBytes() const
{
    QByteArray bytes;
    for (const Section& section : m_sections) {
        if (!section.header.isEmpty())
            bytes += ToGbk(section.header) + "\r\n";
        for (const Line& line : section.lines)
            bytes += ToGbk(line.text) + "\r\n";
    }
    return bytes;
}

bool Profile::Save()
{
    if (m_edits.empty())
        return true;
    if (m_unreadable || m_path.isEmpty())
        return false;
    bool unreadable = false;
    const FileChange change =
        ChangeFile(m_path, [&](const std::optional<QByteArray>& held) -> std::optional<QByteArray> {
            unreadable = !held && FileExists(m_path);
            if (unreadable)
                return std::nullopt;
            Profile current = FromBytes(held.value_or(QByteArray()), m_rules);
            for (const Edit& edit : m_edits)
                current.Apply(edit);
            m_sections = std::move(current.m_sections);
            QByteArray bytes = ToBytes();
            return held == bytes ? std::nullopt : std::optional(std::move(bytes));
        });
    if (unreadable || change == FileChange::Failed)
        return false;
    m_edits.clear();
    return true;
}

Profile UnsavedProfile::Open(const QString& path, ProfileRules rules) const
{
    return Keeps(path) ? *m_kept : Profile(path, rules);
}

namespace {

// The edits of `from` after those that it shares with `base` from the start: those that were asked for since both were
// opened from the same kept changes.
auto EditsBeyond(const auto& from, const auto& base)
{
    const auto shared = std::ranges::mismatch(from, base).in1 - from.begin();
    return std::ranges::subrange(from.begin() + shared, from.end());
}

} // namespace

bool UnsavedProfile::Save(Profile file)
{
    // A successful save forgets the edits that it made.
    const std::vector<Profile::Edit> asked = file.m_edits;
    const bool saved = file.Save();
    const int error = errno;
    // A save that this one's wait let in may have kept changes that this one lacks.
    std::optional<Profile> kept = std::exchange(m_kept, std::nullopt);
    if (!kept || kept->Path() != file.Path() || EditsBeyond(kept->m_edits, asked).empty()) {
        if (!saved)
            m_kept = std::move(file);
    } else if (saved) {
        // Written now, on the file as this save left it; kept again if the file cannot take them.
        Profile rest(file.Path(), file.m_rules);
        for (const Profile::Edit& edit : EditsBeyond(kept->m_edits, asked))
            rest.Apply(edit);
        if (!rest.Save())
            m_kept = std::move(rest);
    } else {
        for (const Profile::Edit& edit : EditsBeyond(asked, kept->m_edits))
            kept->Apply(edit);
        m_kept = std::move(kept);
    }
    errno = error;
    return saved;
}
