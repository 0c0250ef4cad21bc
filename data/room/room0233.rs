# File 233: the event of condition record 1, a gift (the room's singer and
# another singer both at affinity 30 to 100). The partner brings a wand
# (hand item 1) and hands it over; sparkles rise.
start
model 0 -1 0
model 1 -1 1
item-load 1 1 3 0 0           # hand-item model slot 1: the wand (file 2608), looping
effect-group 1
sound-load 20
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -2 0 0
rotation 0 0 70 0
position 1 5 0 1
rotation 1 0 -90 0
motion 0 0 0 0
motion 1 0 0 0
item-right-hand 1 1           # the partner holds it in the right hand
camera-eye 1.5 7 20
camera-target 1.5 4.5 0
fade-in -1 0.5
wait 1
motion 1 0 3 0.3
move 1 2 2 0 0.5
wait 2
motion 1 0 5 0.3
expression 1 7
camera-eye 1 6.5 9
camera-target 0.5 5 0.5
wait 1.5
item-off-right 1 1            # from the partner's hand ...
item-left-hand 1 0            # ... into the room's singer's left hand
sound-play 20
effect-on 4 0 3 0 1.8 0
expression 0 14
mouth 0 4 0.3
eye 0 3 0.3 1
wait 2
camera-eye -5 6.8 7
camera-target -2 6.6 0
blink 0 0 0.2
wait 1.5
effect-stop 4
eye 0 0 0.3 0
mouth 0 0 0.3
camera-eye-move 3 1 8 21
camera-target 1 4.5 0
motion 0 0 2 0.3
motion 1 0 2 0.3
wait 3
item-off-left 1 0
fade-out -1 1
