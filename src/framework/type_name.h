#pragma once
// Readable, namespace-qualified names of types ("MzGameManager", "MzRigidBodyEvent<TicTacToeBall>",
// "Mazlo::Tools::Events::MzGameEvent"), for object names and trace lines.

#include <string>
#include <typeinfo>

std::string MzDemangleTypeName(const char* mangled);

template <class T>
const std::string& MzTypeName() {
    static const std::string name = MzDemangleTypeName(typeid(T).name());
    return name;
}
