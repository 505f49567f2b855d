// The only form in which a password is kept: enciphered under a key that lives and dies with the process.
#pragma once

#include <QByteArray>

#include <cstdint>

#pragma pack(push, 1)
struct sealed_password {
    static constexpr int kMaxLength = 50;

    char text[kMaxLength] = {};
    int32_t length = 0;

    bool IsEmpty() const { return length == 0; }
    // The same password always seals alike.
    bool operator==(const sealed_password&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(sealed_password) == 54);

// Draws a new key. What was sealed before can no longer be read.
void SeedMemoryCipher();

// `plain` is GBK, and is cut to kMaxLength bytes. The caller wipes its own copy.
sealed_password SealPasswordCopy(QByteArrayView plain);

// The plain bytes, for as long as one field or key takes to fill. They are wiped afterwards.
class UnsealedPassword {
public:
    explicit UnsealedPassword(const sealed_password& sealed);
    ~UnsealedPassword();
    Q_DISABLE_COPY_MOVE(UnsealedPassword)

    QByteArrayView Bytes() const { return m_plain; }

private:
    QByteArray m_plain;
};
