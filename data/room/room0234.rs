# File 234: the event of condition record 2, a dance (the room's singer of
# rank 2 with another singer of rank 1). The stool is moved aside, both
# dance to a motion set of their own while the camera circles them.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 3              # dances: motion set 3 under list id 1
motion-set 1 1 3
effect-group 0
sound-load 30
end-start
free-camera 0
camera-mode 1                 # orbit
visible 0 1
visible 1 1
furniture-position 1 -10 0 8  # the stool (theme model 2) to the side
furniture-rotation 1 0 45 0
position 0 -2.5 0 1
rotation 0 0 0 0
position 1 2.5 0 1
rotation 1 0 0 0
motion 0 0 0 0
motion 1 0 0 0
camera-target 0 4.5 1
camera-angles 8 0 0
camera-distance 24
fade-in -1 0.5
wait 0.5
sound-play 30
motion 0 1 10 0.2
motion 1 1 11 0.2
camera-turn 8 0 360 0         # once round them
camera-distance-move 4 18
wait 2
effect 5 0 0 10 1             # a ring over the pair
effect-axis 5 0 0 1
expression 0 15
expression 1 15
wait 2
motion 0 1 20 0.2
motion 1 1 21 0.2
turn 0 1 0 30 0
turn 1 1 0 -30 0
wait 2
camera-distance-move 2 26
motion 0 1 30 0.2
motion 1 1 30 0.2
wait 2
effect-stop 5
motion 0 0 1 0.4
motion 1 0 1 0.4
expression 0 0
expression 1 0
wait 1.5
fade-out -1 1
