#ifndef TOLVANE_BINDING_H
#define TOLVANE_BINDING_H

#include <Tolvane/Graphics/ResourceIdentifier.h>

#include <cstddef>
#include <vector>

namespace Tolvane {

class GraphicsRenderer;

// The renderers that hold a copy of a resource, and how each of them gives its copy
// back.  Resources (textures, vertex and index buffers) take it as their second base.
// Renderers append a record when they first bind the resource and remove it in their
// release operation; the resource itself only empties the list.
template <class T>
class Binding {
public:
    typedef void (T::*ReleaseMethod)(Binding<T>*);

    struct BindingInformation {
        T* renderer;
        ReleaseMethod releaseMethod;
        ResourceIdentifier* identifier; // never null in a stored record
    };

    // At most one record per renderer.
    std::vector<BindingInformation> bindings;

    Binding() = default;
    // Copies belong to no renderer yet.
    Binding(const Binding&) {}
    Binding& operator=(const Binding&) { return *this; }
    // Backstop: resources release their copies in their own destructors.
    ~Binding() { releaseBindings(); }

    bool isBound() const { return !bindings.empty(); }

    // The record of this renderer, or null.
    BindingInformation* findBinding(const T* renderer)
    {
        for (BindingInformation& info : bindings) {
            if (info.renderer == renderer) {
                return &info;
            }
        }
        return nullptr;
    }

    // Releases every renderer's copy: calls the first record's release operation
    // until the list is empty.  A release operation that leaves its record in place
    // would loop for ever, so such a record is dropped here.
    void releaseBindings()
    {
        while (!bindings.empty()) {
            const BindingInformation first = bindings.front();
            const std::size_t before = bindings.size();
            if (first.renderer != nullptr && first.releaseMethod != nullptr) {
                (first.renderer->*first.releaseMethod)(this);
            }
            if (bindings.size() >= before && !bindings.empty() && bindings.front().renderer == first.renderer &&
                bindings.front().identifier == first.identifier) {
                bindings.erase(bindings.begin());
            }
        }
    }
};

} // namespace Tolvane

#endif
