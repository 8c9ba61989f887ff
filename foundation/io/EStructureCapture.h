// A root that takes charge of the whole structure it was read with (a
// level owns every instance its file brought) needs the structure's
// objects, including those it reaches only through other objects. While a
// capture is open, the next structure read whole on this thread lists
// every object it made, in table order; a refused structure lists none.
#pragma once

#include <vector>

class EStorable;

class EStructureCapture
{
public:
    explicit EStructureCapture(std::vector<EStorable*>& made);
    ~EStructureCapture();
    EStructureCapture(const EStructureCapture&) = delete;
    EStructureCapture& operator=(const EStructureCapture&) = delete;
};
