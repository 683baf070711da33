#pragma once
// The components this build provides in place of the COM libraries the shops'
// program folders carry ("SMSCall.DLL" and its kind), and the classes they
// hold, found by their registry names (ProgIDs).
//
// A feature that serves a library registers the library's file name once at
// start; asking whether a library "can be registered" then means asking
// whether this build serves it. A class is served by a class entry: its
// ProgID, the library that holds it, the text the registry would keep as the
// class's description, and a factory. An entry provides its library file too.
// A class without an entry is "not registered": its description is empty and
// it cannot be created. A real client of a vendor's service is dropped in by
// registering its entry in the program block.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qb::components {

// Names are compared by their file name alone ("C:\x\SMSCall.DLL" and
// "smscall.dll" are one component), without regard to case.
void provide(const QString& libraryFile);
bool provided(const QString& libraryFile);
QStringList providedList();
// Tests: forget every registration, libraries and classes.
void reset();

// What a class entry's factory makes; the callers cast it to the interface
// they know the class by.
class Component {
  public:
    virtual ~Component() = default;
};
using ComponentFactory = std::function<std::unique_ptr<Component>()>;

struct ClassEntry {
    QString progId;      // "SMSCALL.SMSCALLMSG"; compared without regard to case
    QString libraryFile; // "SMSCall.DLL"
    QString description; // the registry key's default value ("SMSCALLMSG Class")
    ComponentFactory factory;
};

// Registers (or replaces) the entry of its ProgID and provides its library.
void registerClass(ClassEntry entry);
// The class's description; empty when no entry is registered.
QString classDescription(const QString& progId);
// A new object of the class; null when no entry is registered, or when its
// factory makes none or fails.
std::unique_ptr<Component> create(const QString& progId);

// The same, as the interface T; null as well when the object is no T.
template <typename T> std::unique_ptr<T> createAs(const QString& progId) {
    std::unique_ptr<Component> made = create(progId);
    if (auto* typed = dynamic_cast<T*>(made.get())) {
        made.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

} // namespace qb::components
