// INI files in the private-profile form: GBK, CR LF, names in any case. The one INI parser.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

// How a file that says a thing twice, or a number in an unusual form, is read.
enum class ProfileRules {
    // As the system's profile functions: of two equal sections or keys the first holds, a value loses one pair of
    // quotes, a line that starts with ";" is a comment and a number may be written 0x1F.
    Settings,
    // As a file read whole into memory at start-up: a header that stands again starts its section afresh (only the
    // keys after the last one count), a later equal key replaces the earlier, a header is a whole line "[name]",
    // values stand as written, and a number is what atoi reads before a "//" comment ("0x5" is 0).
    LaterHolds,
};

// Reads the file once and writes all changes in one Save(). Order, comments and unknown keys are kept.
// Another program may write the file meanwhile: Save() makes this profile's own changes, in their order, on what the
// file holds at that moment, under the lock of its folder, so that each keeps what the other changed.
class Profile {
public:
    Profile() = default;
    // A missing file is an empty profile. Changes are written where the same rules read them.
    explicit Profile(const QString& path, ProfileRules rules = ProfileRules::Settings);
    static Profile FromBytes(QByteArrayView bytes, ProfileRules rules = ProfileRules::Settings);

    bool Has(const QString& section, const QString& key) const;
    // Without the blanks (and, by the settings rules, the one pair of quotes) around it.
    QString Text(const QString& section, const QString& key, const QString& fallback = {}) const;
    // The decimal or 0x number at the start of the value, modulo 2^32 (by the later-holds rules the decimal one,
    // within the int range); 0 when there is none. The fallback serves a missing key and an empty value.
    int Int(const QString& section, const QString& key, int fallback = 0) const;
    // A value of hex digits that ends in a one-byte sum. Nothing when the size or the sum is wrong.
    std::optional<QByteArray> Struct(const QString& section, const QString& key, qsizetype size) const;

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // Line breaks become blanks, so that no value can forge a key.
    void SetText(const QString& section, const QString& key, const QString& value);
    void SetInt(const QString& section, const QString& key, int value);
    void SetStruct(const QString& section, const QString& key, QByteArrayView bytes);
    void RemoveKey(const QString& section, const QString& key);
    void RemoveSection(const QString& section);

    const QString& Path() const { return m_path; }
    QByteArray ToBytes() const;
    // Writes when something changed, and then only where the bytes differ from the file's. Afterwards the profile holds
    // what the file holds. Refuses to replace a file that exists but could not be read.
    bool Save();

private:
    struct Line {
        QString text;
        QString key; // empty for a comment or a blank line
        QString value;
    };
    // A change as it was asked for, to be made again on the file as it is when saved.
    struct Edit {
        enum class Kind { Set, RemoveKey, RemoveSection } kind;
        QString section, key, value;
        bool operator==(const Edit&) const = default;
    };
    struct Section {
        QString header; // the line as written; empty for what precedes the first header
        QString name;
        std::vector<Line> lines;
        QHash<QString, size_t> lineOfKey; // by lower-case key

        void IndexKeys(ProfileRules rules);
    };

    Line ParseLine(const QString& text) const;
    std::optional<QString> HeaderName(const QString& trimmedLine) const;
    void Parse(QByteArrayView bytes);
    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    const QString* FindValue(const QString& section, const QString& key) const;
    void Apply(const Edit& edit);

    QString m_path;
    ProfileRules m_rules = ProfileRules::Settings;
    std::vector<Section> m_sections;
    std::vector<Edit> m_edits;
    bool m_unreadable = false;

    friend class UnsavedProfile;
};

// The changes that a file could not take, kept for the run: Open gives the file with them still in it, and the next
// Save of that file that succeeds writes them with its own. For what the user changed, which a refused save must not
// lose, and for what a program keeps to write later. A save that another one's wait let in (a timer's, during a
// dialog's OK) loses neither one's changes, whichever of them is refused.
class UnsavedProfile {
public:
    Profile Open(const QString& path, ProfileRules rules = ProfileRules::Settings) const;
    // As Profile::Save; FileErrorText says why it failed.
    bool Save(Profile file);
    bool Keeps(const QString& path) const { return m_kept && m_kept->Path() == path; }

private:
    std::optional<Profile> m_kept;
};
