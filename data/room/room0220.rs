# File 220: a common idle script (for singers other than 2 and 4). Rings
# rise over the room's singer's head as she hums; the partner claps.
start
model 0 -1 0
model 1 -1 1
effect-group 0                # rings: effect kinds 0 to 5
sound-load 8
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -2 0 2
rotation 0 0 0 0
position 1 5 0 -1
rotation 1 0 -45 0
motion 0 0 0 0
motion 1 0 0 0
camera-eye -1 7 20
camera-target 0 5 0
fade-in -1 0.5
wait 0.8
effect-on 0 0 1 0 1.5 0       # ring kind 1 over her head
expression 0 8
mouth 0 3 0.2
sound-play 8
wait 1.5
effect-on 1 0 3 0.8 2.2 0
effect-axis 1 0 1 0           # turned about the vertical
mouth 0 5 0.2
wait 1.5
motion 1 0 5 0.3
expression 1 3
wait 1.5
effect-stop 0
effect-stop 1
mouth 0 0 0.2
expression 0 0
motion 1 0 0 0.3
wait 1
