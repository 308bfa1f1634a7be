#pragma once
// Tells both sides that a shape entered or left a trigger volume: every component of
// the volume's object gets the shape, then every component of the shape's object gets
// the volume. As in the engines this game was designed for, switched-off components
// are told too (so that they can switch themselves on); a side whose object is no
// longer live or is being destroyed is not told. The physics world and the console's
// `enter` / `exit` both come through here.
namespace sl {

class Collider;

class TriggerEvents {
public:
    static void enter(Collider& volume, Collider& shape);
    static void exit(Collider& volume, Collider& shape);

private:
    static void dispatch(Collider& volume, Collider& shape, bool entering);
    static void tell(Collider& self, Collider& other, bool entering);
};

}  // namespace sl
