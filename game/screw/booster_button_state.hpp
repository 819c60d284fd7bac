#pragma once
// Whether a booster button of the game screen can be used. The game screen and the board switch
// the double-toolbox and extra-hole buttons on and off through this; it is a plain flag until
// the booster buttons exist, which derive from it and add their look.
namespace glasspin {

class BoosterButtonState {
public:
    virtual ~BoosterButtonState() = default;
    virtual void Enable() { isEnable = true; }
    virtual void Disable() { isEnable = false; }
    virtual bool IsEnable() const { return isEnable; }

protected:
    bool isEnable = true;
};

}  // namespace glasspin
