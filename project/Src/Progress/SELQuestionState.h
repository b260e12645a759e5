#ifndef SNORVEL_SELQUESTIONSTATE_H
#define SNORVEL_SELQUESTIONSTATE_H

#include <cstdint>

namespace Tolvane {

// What the profile knows of a social-learning question.
class SELQuestionState {
public:
    enum Type : int32_t {
        NOT_ASKED = 0,
        RIGHT = 1, // answered right at the first try
        WRONG = 2,
        NOT_IN_SUBLEVEL = 3
    };

private:
    SELQuestionState() = delete;
};

} // namespace Tolvane

#endif
