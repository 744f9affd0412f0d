#pragma once
// A text picture of a UI tree for tests and developers: one line per object, indented by
// depth, with its name, whether it is inactive, its world rectangle, its effective alpha when
// below 1, its canvas's sorting, and the text it shows.
//   Canvas rect=(0,0,1080,1920) canvas=0
//     Title rect=(40,1800,1000,100) text="Dobrodošli"
//     Panel [inactive] rect=(0,0,1080,400) alpha=0.5
#include <string>

namespace Engine {

class SceneObject;

// Everything below `root` (the object itself included); inactive subtrees are listed too.
std::string UITreeDump(const SceneObject* root);

}  // namespace Engine
