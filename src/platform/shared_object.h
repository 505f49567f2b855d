// Whether a library file is whole before it is loaded. The loader maps a library's segments straight from the file,
// so one that was half copied kills the program with a bus error at the first touch of a page past its end.
#pragma once

#include <QByteArrayView>
#include <QString>

// Why a file is no library that this machine may load.
enum class SharedObjectProblem {
    None,
    Unreadable,
    Empty,
    NotALibrary,  // no ELF shared object: a text, an object file
    Program,      // a program of this machine, which the loader refuses to load into another
    OtherMachine, // one of another class, byte order or processor
    Incomplete,   // cut short, or its headers damaged
};

// The first bytes of a file and its size: an ELF shared object of this machine's class, byte order and processor,
// whose program headers lie among those first bytes, as every linker puts them, and whose segments all lie within
// the file's size. A position-independent program is told from a library by its dynamic section, where the head
// holds it.
SharedObjectProblem CheckSharedObject(QByteArrayView head, qint64 fileSize);
bool IsWholeSharedObject(QByteArrayView head, qint64 fileSize);
// The same of a file, which it reads no further than its head and its dynamic section.
SharedObjectProblem CheckSharedObjectFile(const QString& path);
bool IsWholeSharedObjectFile(const QString& path);
