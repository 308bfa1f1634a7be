#pragma once
// The vehicle package's console commands:
//   drive THROTTLE STEER BRAKE      the driver's inputs from now on, each −1 to 1
//                                   (a brake below 0 is no brake)
//   get chase OBJ                   the chase camera on OBJ: distance height on|off
//   get engine OBJ                  on|off: the car controller's engine
//   get steering                    buttons|tilt|wheel|both
//   set steering buttons|tilt|wheel|both
namespace sl {

struct CommandLayer;

class VehicleCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
