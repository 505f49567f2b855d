// Whether a library file is whole before it is loaded. The loader maps a library's segments straight from the file,
// so one that was half copied kills the program with a bus error at the first touch of a page past its end.
#pragma once

#include <QByteArrayView>
#include <QString>

// The first bytes of a file and its size: an ELF shared object of this machine's class, byte order and processor,
// whose program headers lie among those first bytes, as every linker puts them, and whose segments all lie within
// the file's size.
bool IsWholeSharedObject(QByteArrayView head, qint64 fileSize);
// The same of a file, which it reads no further than its head.
bool IsWholeSharedObjectFile(const QString& path);
